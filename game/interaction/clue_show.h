#pragma once
// A clue note: always usable; a press shows its line in the clue panel (a second press closes
// it), or the HUD's other-clue or locker-clue panel instead.
#include <string>

#include "game/interaction/interactables.h"

namespace game {

class ClueShow : public interactables {
public:
    std::string Clue;
    bool IsCustom = false;    // the other-clue panel instead (wins over LockerClue)
    bool LockerClue = false;  // the locker-clue panel instead

    void AddItemDataIntoActionBtn(Pick* pick) override;
    // Leaves the action button up and the clue in the offer, so it can be read again.
    void SetItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<ClueShow>& t);
};

}  // namespace game

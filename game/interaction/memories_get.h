#pragma once
// A memory picture: a press shows its line, counting the memory the first time only; then it
// leaves the offer for 2 seconds of real time (pausing does not hold that wait).
#include <string>

#include "engine/core/routine.h"
#include "game/interaction/interactables.h"

namespace game {

class MemoriesGet : public interactables {
public:
    std::string TextToShow;

    void AddItemDataIntoActionBtn(Pick* pick) override;
    // Does not hide the action button: the detector clears it next frame, canInteract being false.
    void SetItemBtn(Pick* pick) override;

    bool alreadyCount() const { return AlreadyCount; }

    static void Describe(engine::TypeBuilder<MemoriesGet>& t);

    static constexpr double kAwaySeconds = 2;

private:
    engine::Routine WaitForActiveAgain();

    bool AlreadyCount = false;
};

}  // namespace game

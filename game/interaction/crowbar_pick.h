#pragma once
// The crowbar: picking it up records the story flag the antagonist's door tests.
#include "game/interaction/pickables.h"

namespace game {

class CrowbarPick : public Pickables {
public:
    void ClickItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<CrowbarPick>& t);
};

}  // namespace game

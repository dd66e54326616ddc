#pragma once
// The lighter: picking it up records the story flag and brings up the HUD button that switches
// the carried light on and off.
#include "game/interaction/pickables.h"

namespace game {

class Lighter : public Pickables {
public:
    void ClickItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<Lighter>& t);
};

}  // namespace game

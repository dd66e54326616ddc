#pragma once
// The screwdriver: picking it up records the story flag and turns on its switch's light (taking
// that switch out of the offer) before the hop starts.
#include "game/interaction/light_switch.h"
#include "game/interaction/pickables.h"

namespace game {

class ScrewDriverPick : public Pickables {
public:
    engine::Ref<LightSwitch> LightObj;  // the switch whose light comes on

    void ClickItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<ScrewDriverPick>& t);
};

}  // namespace game

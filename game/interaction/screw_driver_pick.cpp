#include "game/interaction/screw_driver_pick.h"

#include "engine/core/type_registry.h"
#include "game/interaction/pick.h"

namespace game {

void ScrewDriverPick::Describe(engine::TypeBuilder<ScrewDriverPick>& t) {
    t.base<Pickables>().field("LightObj", &ScrewDriverPick::LightObj);
}

// The flag and the light come before the pick-up (OnPick sees both).
void ScrewDriverPick::ClickItemBtn(Pick* pick) {
    if (!pick) return;
    pick->ScrewDriverPicked = true;
    if (LightObj) LightObj->OnLight();
    Pickables::ClickItemBtn(pick);
}

}  // namespace game

#include "game/interaction/crowbar_pick.h"

#include "engine/core/type_registry.h"
#include "game/interaction/pick.h"

namespace game {

void CrowbarPick::Describe(engine::TypeBuilder<CrowbarPick>& t) { t.base<Pickables>(); }

// The flag comes before the pick-up (OnPick sees it set).
void CrowbarPick::ClickItemBtn(Pick* pick) {
    if (!pick) return;
    pick->CrowbarPicked = true;
    Pickables::ClickItemBtn(pick);
}

}  // namespace game

#include "game/interaction/chimpta_picked.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/pick.h"

namespace game {

void ChimptaPicked::Describe(engine::TypeBuilder<ChimptaPicked>& t) { t.base<Pickables>(); }

// The flag follows the pick-up (OnPick sees it still false).
void ChimptaPicked::ClickItemBtn(Pick* pick) {
    if (!pick) return;
    Pickables::ClickItemBtn(pick);
    pick->Chimtapicked = true;
    if (UIManager* ui = UIManager::Existing(world())) ui->AcquiredItemsShow(kAcquiredLine);
}

}  // namespace game

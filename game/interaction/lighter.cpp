#include "game/interaction/lighter.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/pick.h"

namespace game {

void Lighter::Describe(engine::TypeBuilder<Lighter>& t) { t.base<Pickables>(); }

// The flag and the HUD button follow the pick-up (OnPick sees the flag still false).
void Lighter::ClickItemBtn(Pick* pick) {
    if (!pick) return;
    Pickables::ClickItemBtn(pick);
    pick->LighterPick = true;
    if (UIManager* ui = UIManager::Existing(world()))
        if (ui->LighterButton) ui->LighterButton->gameObject().SetActive(true);
}

}  // namespace game

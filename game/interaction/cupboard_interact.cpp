/*
 * Replaces the door's press with a tool check, followed by a cutscene and the completion event.
 */
#include "game/interaction/cupboard_interact.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/camera/timeline_controller.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/action_button.h"
#include "game/interaction/pick.h"

namespace game {

void CupboardInteract::Describe(engine::TypeBuilder<CupboardInteract>& t) {
    t.base<Door>().field("controller", &CupboardInteract::controller);
}

void CupboardInteract::SetItemBtn(Pick* pick) {
    if (!pick) return;
    if (!pick->ScrewDriverPicked) {
        if (UIManager* ui = UIManager::Existing(world())) ui->SetInfo(Text);
        HideActionButton(*pick);
        return;
    }
    if (controller) controller->Play();
    // Door's own press is not called, so the open state and angle pairs play no part.
    canInteract = false;
    // Fires even when no cutscene is assigned.
    CompleteEvent.Invoke();
}

}  // namespace game

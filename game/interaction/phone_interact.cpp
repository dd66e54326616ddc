/*
 * Answers the call on a press and then withdraws the phone, flagging the call on the UIManager
 * before the base press runs.
 */
#include "game/interaction/phone_interact.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/hud/ui_manager.h"

namespace game {

void PhoneInteract::Describe(engine::TypeBuilder<PhoneInteract>& t) {
    t.base<interactables>().field("Text", &PhoneInteract::Text);
}

void PhoneInteract::SetItemBtn(Pick* pick) {
    if (!pick) return;
    UIManager* ui = UIManager::Existing(world());
    if (ui) ui->IsPhoneCall = true;
    interactables::SetItemBtn(pick);
    // Pick passes over an interactable while this is false, and nothing here sets it back.
    canInteract = false;
    if (ui) ui->PhoneCallInfo(Text);
    playAudio(SoundIds::Phonewispering);
}

}  // namespace game

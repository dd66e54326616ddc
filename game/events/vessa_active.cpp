/*
 * Stages the first encounter in one pass when a collider enters. Start takes the antagonist from
 * the game manager; the trigger then shuts the cupboard interaction, raises the obstacle, starts
 * the blinking, places and activates her, shows the text, turns the sign and arms detection. Unset
 * references skip just their own step.
 */
#include "game/events/vessa_active.h"

#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/events/obstacles.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/cupboard_interact.h"
#include "game/sound_light/light_manager.h"

namespace game {

void VessaActive::Describe(engine::TypeBuilder<VessaActive>& t) {
    using V = VessaActive;
    t.field("VessaPos", &V::VessaPos)
        .state("VessaAi", &V::VessaAi)
        .field("PlayerDetectTrigger", &V::PlayerDetectTrigger)
        .field("HolySign", &V::HolySign)
        .field("Text", &V::Text)
        .field("cuboard", &V::cuboard);
}

// Read once, so a later change of the manager's AI_Vessa does not reach this trigger.
void VessaActive::Start() { VessaAi = GameManager::Instance(world())->AI_Vessa; }

void VessaActive::OnTriggerEnter(engine::Collider&) {
    if (cuboard) cuboard->canInteract = false;
    if (Obstacles* o = Obstacles::Instance(world()))
        if (o->VessaRoomObstacle) o->VessaRoomObstacle->SetActive(true);
    // An interval of 0.1 over 50 seconds makes about 500 intervals, running on long after this
    // trigger has switched itself off.
    LightManager::Instance(world())->LightBlinking(kBlinkLight, kBlinkInterval, kBlinkSeconds);
    if (VessaAi) {
        if (VessaPos) VessaAi->transform().SetPositionAndRotation(VessaPos->position(), VessaPos->rotation());
        VessaAi->SetActive(true);
    }
    // Without a Text the call is still made, with an empty string.
    UIManager::Instance(world())->SetInfo(Text ? Text->text : std::string());
    if (HolySign) world().get<engine::Tweens>().Rotate(HolySign->transform(), engine::Vec3(180, 90, 0), 1);
    if (PlayerDetectTrigger) PlayerDetectTrigger->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace game

/*
 * Switches the fuse on along one of two paths, chosen by Detected, which PlayerDetectTrigger sets
 * before it calls Revert. In a chase the lever turns quickly and EndChase then clears the
 * encounter; otherwise it turns slowly and brings back the lights and fires CompleteEvent. Both
 * paths do their main work when the lever's tween completes, or at once when there is no lever.
 */
#include "game/events/fuse_circuit.h"

#include "engine/anim/tweens.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/ai/ai_character.h"
#include "game/events/obstacles.h"
#include "game/frame/game_manager.h"
#include "game/interaction/pick.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_manager.h"

namespace game {

void FuseCircuit::Describe(engine::TypeBuilder<FuseCircuit>& t) {
    using F = FuseCircuit;
    t.base<interactables>()
        .field("BreakerObject", &F::BreakerObject)
        .field("Detected", &F::Detected)
        .field("ActiveNextTrigger", &F::ActiveNextTrigger)
        .field("CanActivePictureObj", &F::CanActivePictureObj)
        .field("PicturObjectTrigger", &F::PicturObjectTrigger)
        .op("Revert", &F::Revert);
}

void FuseCircuit::AddItemDataIntoActionBtn(Pick* pick) { interactables::AddItemDataIntoActionBtn(pick); }

void FuseCircuit::SetItemBtn(Pick* pick) {
    playAudio(SoundIds::FuseCircutOn);
    // Runs on either path, before the lever moves; EndChase reads the same flag to decide whether
    // ActiveNextTrigger is armed.
    if (CanActivePictureObj && PicturObjectTrigger) PicturObjectTrigger->SetActive(true);
    engine::Tweens& tweens = world().get<engine::Tweens>();
    const engine::Vec3 on(kOnAngle, 0, 0);
    if (Detected) {
        if (!BreakerObject) {
            EndChase(pick);
            return;
        }
        // The callback runs 0.5 s later, so it is bound to this object through Guarded and holds
        // the Pick as a Ref instead of the raw pointer.
        tweens.Rotate(BreakerObject->transform(), on, kChaseSeconds)
            .OnComplete(
                engine::Guarded(this, [by = engine::Ref<Pick>(pick)](FuseCircuit& f) { f.EndChase(by.get()); }));
        return;
    }
    // On the quiet path the base handling runs before the lever turns; in a chase EndChase runs it
    // after the antagonist has been sent away.
    interactables::SetItemBtn(pick);
    // Shared by the immediate and the tweened case, so both finish the same way; the fuse leaves
    // the offer before CompleteEvent's listeners run.
    auto switchedOn = [](FuseCircuit& f) {
        f.canInteract = false;
        f.LightsBack();
        f.CompleteEvent.Invoke();
    };
    // Without a lever to turn, the fuse is on at once.
    if (!BreakerObject) {
        switchedOn(*this);
        return;
    }
    tweens.Rotate(BreakerObject->transform(), on, kQuietSeconds).OnComplete(engine::Guarded(this, switchedOn));
}

void FuseCircuit::EndChase(Pick* pick) {
    if (Obstacles* o = Obstacles::Instance(world()))
        if (o->VessaRoomObstacle) o->VessaRoomObstacle->SetActive(false);
    canInteract = false;
    LightsBack();
    if (GameManager* gm = GameManager::Existing(world()); gm && gm->AI_Vessa) {
        gm->AI_Vessa->SetActive(false);
        // Her state is reset as well as her object hidden, so she is not left in the chase state
        // when she is activated again.
        if (AiCharacter* ai = gm->AI_Vessa->GetComponent<AiCharacter>()) ai->ChangeState(AIState::Idle);
    }
    interactables::SetItemBtn(pick);
    // With CanActivePictureObj set, the picture trigger armed in SetItemBtn takes the place of
    // this one.
    if (!CanActivePictureObj && ActiveNextTrigger) ActiveNextTrigger->SetActive(true);
    if (AudioManager* a = AudioManager::Existing(world())) a->PlayBackgroundMusic(SoundIds::BgSound, true);
}

void FuseCircuit::LightsBack() {
    LightManager* lights = LightManager::Instance(world());
    lights->ActiveLights(4);
    lights->Setlight(true);
}

// Undoes what switching on did to the lever and the offer; the lights are left to the caller, and
// PlayerDetectTrigger puts them out itself just before.
void FuseCircuit::Revert() {
    playAudio(SoundIds::FuseCircuitOff);
    canInteract = true;
    if (BreakerObject) world().get<engine::Tweens>().Rotate(BreakerObject->transform(), engine::Vec3(0, 0, 0), 1);
}

}  // namespace game

/*
 * Runs the washroom scare as one routine started by the first entry. Each stretch between waits
 * sets up a stage, and the next stage undoes part of it: the door locked at the start is released
 * after the knocking, and the loop sound and tween are stopped there too. It drives the door,
 * lights, warning text and player speed through their managers, and references left unset are
 * skipped so the sequence still reaches its end.
 */
#include "game/events/door_knock_blink.h"

#include "engine/anim/tween_animation.h"
#include "engine/anim/tweens.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/frame/game_manager.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/light_switch.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_manager.h"

namespace game {

void DoorKnockBlink::Describe(engine::TypeBuilder<DoorKnockBlink>& t) {
    using D = DoorKnockBlink;
    t.field("DoorObject", &D::DoorObject)
        .field("VessaRoomDoor", &D::VessaRoomDoor)
        .field("Lightswitch", &D::Lightswitch)
        .field("VessaActiveTrigger", &D::VessaActiveTrigger)
        .field("LightNum", &D::LightNum)
        .field("BlinkSpeed", &D::BlinkSpeed)
        .field("Duration", &D::Duration)
        .op("PlayAudio", &D::PlayAudio);
}

void DoorKnockBlink::OnTriggerEnter(engine::Collider&) {
    StartRoutine(StartShaking());
    // Turns off the collider and not the object, which stays active while the routine it has just
    // started runs.
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

engine::Routine DoorKnockBlink::StartShaking() {
    engine::World& w = world();
    // Looked up once and kept across the waits; without a WashroomDoor the door steps are skipped
    // and the rest goes on.
    engine::Ref<WashroomDoor> door = DoorObject ? DoorObject->GetComponent<WashroomDoor>() : nullptr;
    if (door) {
        door->CustomDoorClose(engine::Vec3(0, -90, 0));
        door->Islocked = true;
    }
    LightManager::Instance(w)->LightBlinking(LightNum, BlinkSpeed, Duration);
    co_await engine::Wait::Realtime(kShutSeconds);
    co_await engine::Wait::Realtime(kSilenceSeconds);

    // Seven seconds in (2 + 5). The sound loops until the matching false call four seconds later,
    // at 11 s.
    playAudioLoop(true, SoundIds::DoorShake);
    if (DoorObject) engine::TweenAnimation::RestartOn(*DoorObject, "KnockDoor");
    co_await engine::Wait::Realtime(kKnockSeconds);

    UIManager::Instance(w)->SetInfo(kWarning);
    if (VessaActiveTrigger) VessaActiveTrigger->SetActive(true);
    if (DoorObject) engine::TweenAnimation::PauseOn(*DoorObject);
    // False is the value that ends the blinking, although the name reads the other way.
    LightManager::Instance(w)->BlinkOff = false;
    if (door) door->Islocked = false;
    if (VessaRoomDoor) w.get<engine::Tweens>().Rotate(VessaRoomDoor->transform(), engine::Vec3(0, 0, 0), 1);
    if (Lightswitch) {
        Lightswitch->Offlight();
        Lightswitch->canInteract = true;
        Lightswitch->TurnOnEmission();
    }
    if (engine::FirstPersonController* fpc = GameManager::Instance(w)->_playerConroller.get()) fpc->walkSpeed = kWalkSpeed;
    playAudioLoop(false, SoundIds::DoorShake);
    co_await engine::Wait::Realtime(kWhisperSeconds);

    PlayAudio(SoundIds::Wispering);
    // The room door swings open at 11 s but becomes usable here, after the whisper starts at 11.8
    // s.
    if (VessaRoomDoor)
        if (VessaRoomsDoor* room = VessaRoomDoor->GetComponent<VessaRoomsDoor>()) room->canInteract = true;
}

void DoorKnockBlink::PlayAudio(SoundIds Id) {
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(Id);
}

// Id matters just when starting; a stop ends whatever the loop channel is playing.
void DoorKnockBlink::playAudioLoop(bool state, SoundIds Id) {
    AudioManager* a = AudioManager::Existing(world());
    if (!a) return;
    if (state)
        a->PlaySoundEffectOnLoop(Id);
    else
        a->StopLoopSoundEffect();
}

}  // namespace game

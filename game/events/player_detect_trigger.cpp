/*
 * Turns the player's entry into a chase by changing several systems in one pass. It records the
 * encounter in the settings store, readies and trips the fuse box, alerts the antagonist, unlocks
 * the other washroom door, and switches lights and music. FuseCircuit later ends the chase through
 * the Detected flag set here, and PlayerSetAfterDeath reads the stored key after a death. A short
 * routine then retires the trigger.
 */
#include "game/events/player_detect_trigger.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/ai/ai_character.h"
#include "game/common/settings_keys.h"
#include "game/events/fuse_circuit.h"
#include "game/frame/game_manager.h"
#include "game/interaction/cupboard_interact.h"
#include "game/interaction/door.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_manager.h"

namespace game {

void PlayerDetectTrigger::Describe(engine::TypeBuilder<PlayerDetectTrigger>& t) {
    using P = PlayerDetectTrigger;
    t.field("OtherWashroomDoor", &P::OtherWashroomDoor)
        .field("FurnitureDownTrigger", &P::FurnitureDownTrigger)
        .field("Fuse", &P::Fuse)
        .field("IsFirstTimeDetect", &P::IsFirstTimeDetect)
        .field("IsSecondTimeDetect", &P::IsSecondTimeDetect)
        .field("Cubord", &P::Cubord);
}

void PlayerDetectTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto& settings = world().settings();
    // The first encounter wins if both flags are set; with neither set the chase still starts, but
    // no key is written.
    if (IsFirstTimeDetect) {
        if (Cubord) Cubord->canInteract = false;
        // The stored 0 carries no meaning: the respawn asks whether the key exists, so deleting it
        // is the way to clear it.
        settings.SetInt(SettingsKeys::FirstTimeDetect, 0);
    } else if (IsSecondTimeDetect) {
        settings.SetInt(SettingsKeys::SecondTimeDetect, 0);
    }
    PlayAudio();
    if (Fuse) {
        Fuse->canInteract = true;
        // Tells the fuse box to take its chase path, which sends the antagonist away, the next
        // time it is switched on.
        Fuse->Detected = true;
    }
    if (GameManager* gm = GameManager::Existing(world()); gm && gm->AI_Vessa)
        if (AiCharacter* ai = gm->AI_Vessa->GetComponent<AiCharacter>()) ai->DetectPlayer();
    if (OtherWashroomDoor)
        if (Door* door = OtherWashroomDoor->GetComponent<Door>()) {
            door->Islocked = false;
            door->CanShowText = false;
        }
    LightManager::Instance(world())->HandleLights(false);
    if (FurnitureDownTrigger) FurnitureDownTrigger->SetActive(true);
    // Turns the lever back down and plays the off sound; it also sets canInteract, so the fuse is
    // on offer either way.
    if (Fuse) Fuse->Revert();
    if (AudioManager* a = AudioManager::Existing(world())) a->PlayBackgroundMusic(SoundIds::TerrorSound, true);
    StartRoutine(ObjectOff());
}

void PlayerDetectTrigger::PlayAudio() {
    world().log().Info("Herer");
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::FuseCircuitOff);
}

engine::Routine PlayerDetectTrigger::ObjectOff() {
    co_await engine::Wait::Realtime(1);
    // Gives back the cupboard that the first encounter blocked on entry, one real second later;
    // other encounters never touched it.
    if (IsFirstTimeDetect && Cubord) Cubord->canInteract = true;
    gameObject().SetActive(false);
}

}  // namespace game

/*
 * Darkens the room once per arming: the wired switch is optional, the sound plays with or without
 * it, and the trigger deactivates its own object last.
 */
#include "game/events/room_light_off.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/light_switch.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void RoomLightOff::Describe(engine::TypeBuilder<RoomLightOff>& t) { t.field("LightObj", &RoomLightOff::LightObj); }

void RoomLightOff::OnTriggerEnter(engine::Collider&) {
    if (LightObj) LightObj->Offlight();
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(SoundIds::FuseCircuitOff);
    if (LightObj) {
        // Set after Offlight has run, so the switch is left usable and glowing once its light is
        // out.
        LightObj->canInteract = true;
        LightObj->TurnOnEmission();
    }
    gameObject().SetActive(false);
}

}  // namespace game

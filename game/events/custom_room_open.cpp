/*
 * Reacts to a collider leaving the volume by handing the work to the Door on DoorObj, then to the
 * audio manager and the lamp. A missing door, lamp or audio manager skips just its own step. The
 * trigger's own deactivation comes last, so the exit is handled once.
 */
#include "game/events/custom_room_open.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/interaction/door.h"
#include "game/sound_light/audio_manager.h"

namespace game {

void CustomRoomOpen::Describe(engine::TypeBuilder<CustomRoomOpen>& t) {
    using C = CustomRoomOpen;
    t.field("DoorObj", &C::DoorObj)
        .field("Rotation", &C::Rotation)
        .field("IsLampLight", &C::IsLampLight)
        .field("LampLight", &C::LampLight)
        .op("PlayAudio", &C::PlayAudio);
}

void CustomRoomOpen::OnTriggerExit(engine::Collider&) {
    Door* door = DoorObj ? DoorObj->GetComponent<Door>() : nullptr;
    if (door) {
        door->Islocked = false;
        door->CustomDoorOpen(Rotation);
    }
    PlayAudio(SoundIds::DoorOpen);
    if (IsLampLight && LampLight) LampLight->SetActive(true);
    // Cleared after CustomDoorOpen, so false is the final value whatever that call does to it.
    if (door) door->canInteract = false;
    gameObject().SetActive(false);
}

void CustomRoomOpen::PlayAudio(SoundIds Id) {
    if (AudioManager* a = AudioManager::Existing(world())) a->PlaySoundEffect(Id);
}

}  // namespace game

#pragma once
// A door swinging open behind the player: any collider leaving the volume unlocks the door,
// swings it to Rotation with the door sound, lights the lamp when asked, leaves the door open
// for good (out of the offer) and deactivates the trigger.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/common/sound_ids.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class CustomRoomOpen : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> DoorObj;  // carries a Door
    engine::Vec3 Rotation{0, 0, 0};           // Euler angles (degrees) of the opened door
    bool IsLampLight = false;
    engine::Ref<engine::GameObject> LampLight;

    void PlayAudio(SoundIds Id);
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<CustomRoomOpen>& t);
};

}  // namespace game

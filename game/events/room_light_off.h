#pragma once
// A room gone dark: any collider entering puts its switch's light (and every light) out with
// the fuse's off sound, makes the switch usable and glowing, and deactivates the trigger.
#include "engine/core/game_object.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class LightSwitch;

class RoomLightOff : public engine::Behaviour {
public:
    engine::Ref<LightSwitch> LightObj;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<RoomLightOff>& t);
};

}  // namespace game

#pragma once
// The phone starts ringing: when the player walks in, the phone becomes usable, the ring plays
// and the trigger deactivates itself.
#include "engine/core/game_object.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class PhoneInteract;

class PhoneCall : public engine::Behaviour {
public:
    engine::Ref<PhoneInteract> Phone;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<PhoneCall>& t);
};

}  // namespace game

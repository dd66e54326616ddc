#pragma once
// The second encounter's arrival: the bulbs smash, the antagonist is placed, every light dies
// and the next trigger is armed; it fires once until re-armed.
#include "engine/core/game_object.h"

namespace engine { class Collider; class Transform; template <class T> class TypeBuilder; }

namespace game {

class SecondTimeVessaActive : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> AiPos;
    engine::Ref<engine::GameObject> NextTrigger;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<SecondTimeVessaActive>& t);
};

}  // namespace game

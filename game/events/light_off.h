#pragma once
// Lights out behind the player: once the lighter has been picked up, every collider leaving
// the volume puts every light out (dark ambient) with the fuse's off sound and fires
// OnComplete. It stays armed and fires on every exit.
#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class LightOff : public engine::Behaviour {
public:
    engine::EventList OnComplete;

    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<LightOff>& t);
};

}  // namespace game

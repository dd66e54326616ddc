#pragma once
// Props frozen in place until scene wiring drops them: on start each object of Objects gets a
// physics body (its own one when it has one), kinematic and without gravity; SetRigidbody
// turns gravity on and kinematic off, so they fall and collide.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AddorGetRigidbody : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Objects;
    std::vector<engine::Ref<engine::Rigidbody>> rb;  // one slot per entry of Objects, built on start
    engine::EventList OnTimeEvent;

    void Start() override;
    void SetRigidbody();

    static void Describe(engine::TypeBuilder<AddorGetRigidbody>& t);
};

// Scene-data fault: an entry of Objects that names no object.
void registerAddorGetRigidbodyCheck(engine::TypeRegistry& types);

}  // namespace game

/*
 * Each running frame compares the object's position with the stored one and turns the wheels about
 * X, by an angle whose sign follows the travel along local forward.
 */
#include "game/util/rotate_tyres.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void RotateTyres::Describe(engine::TypeBuilder<RotateTyres>& t) {
    t.field("Wheels", &RotateTyres::Wheels)
        .field("Speed", &RotateTyres::Speed)
        .state("previous", &RotateTyres::previous)
        .state("velocity", &RotateTyres::velocity);
}

void RotateTyres::Update() {
    const engine::Time& time = world().time();
    // Leaving before previous is stored avoids dividing by zero and carries movement made during a
    // pause into the next running frame.
    if (time.timeScale() <= 0 || time.deltaTime() <= 0) return;
    const engine::Vec3 position = transform().position();
    const engine::Vec3 d = position - previous;
    // Purely sideways travel gives 0 here, so the wheels stay still.
    const float forward = transform().InverseTransformDirection(d).z;
    velocity = glm::length(d) / time.deltaTime();
    previous = position;
    velocity = forward * velocity;
    const float degrees = time.fixedDeltaTime() * Speed * velocity;
    for (const auto& wheel : Wheels)
        if (wheel) wheel->Rotate({degrees, 0, 0});
}

}  // namespace game

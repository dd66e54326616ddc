/*
 * Presents the character to physics as a capsule and forwards its movement to the physics backend,
 * which does the sweeping.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_backend.h"

namespace engine {

ColliderShape CharacterController::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    // The fixed 1 selects the y axis, which keeps the capsule upright.
    s.size = Vec3(radius, height, 1);
    return s;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    Physics* physics = world().find<Physics>();
    // Without physics the object stays where it is. The results of the previous Move are cleared
    // so that isGrounded and velocity don't go on reporting it.
    if (!physics) {
        flags_ = CollisionFlags::None;
        velocity_ = Vec3(0);
        return flags_;
    }
    // Nothing is stored here afterwards: PhysicsWorld is a friend and can write flags_ and
    // velocity_ itself.
    return physics->backend().MoveCharacter(*this, motion);
}

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.base<Collider>()
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("center", &CharacterController::center)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .state("velocity", &CharacterController::velocity_);
}

}  // namespace engine

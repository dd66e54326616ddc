#pragma once
// The player's mover: an upright capsule moved only by Move, which sweeps it through the scene,
// slides along walls, climbs steps up to `stepOffset` and never passes through non-trigger
// colliders (of any layer; its own object's and descendants' colliders are ignored). It is a
// collider too: queries hit it, dynamic bodies bump into it, and it counts as a body for
// triggers, so walking into a trigger volume sends the trigger callbacks.
#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

// Which sides touched something during the last Move.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) & std::uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// True when `flags` holds any of `bits`.
constexpr bool HasAny(CollisionFlags flags, CollisionFlags bits) { return (flags & bits) != CollisionFlags::None; }

class CharacterController : public Collider {
public:
    ShapeValue<float> radius = 0.3f;
    ShapeValue<float> height = 1.8f;  // caps included
    ShapeValue<Vec3> center = Vec3(0, 0.9f, 0);  // of the capsule, from the object's position (scaled, not rotated)
    float stepOffset = 0.3f;
    float slopeLimit = 45;  // degrees: steeper ground is climbed like a wall
    float skinWidth = 0.02f;  // gap kept between the capsule and what it touches

    // Moves the object by `motion` (world units) as far as the scene allows.
    CollisionFlags Move(const Vec3& motion);
    // Touching ground below at the end of the last Move.
    bool isGrounded() const { return HasAny(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Distance actually moved by the last Move over the frame's delta time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape shapeDesc() const override;
    static void Describe(TypeBuilder<CharacterController>& t);

private:
    friend class physics_detail::PhysicsWorld;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace engine

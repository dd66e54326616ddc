/*
 * Gives the physics world a capsule collider's unscaled shape and registers its fields on top of
 * those of Collider.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/type_registry.h"

namespace engine {

ColliderShape CapsuleCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    // The axis travels as a float in z. A direction outside 0 to 2 falls back to y: 5 gives 1.
    s.size = Vec3(radius, height, float(direction < 0 || direction > 2 ? 1 : direction.get()));
    return s;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine

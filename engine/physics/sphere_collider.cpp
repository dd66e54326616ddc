/*
 * Describes a sphere as a ColliderShape and registers its center and radius with the type
 * registry.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/type_registry.h"

namespace engine {

ColliderShape SphereCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    // The radius travels in x alone.
    s.size = Vec3(radius, 0, 0);
    return s;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

}  // namespace engine

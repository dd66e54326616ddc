/*
 * Gives the physics world a box collider's unscaled shape and registers its two fields on top of
 * those inherited from Collider.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/type_registry.h"

namespace engine {

ColliderShape BoxCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

}  // namespace engine

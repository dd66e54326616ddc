#pragma once
// A sphere collider; its radius grows with the largest axis of the object's world scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape shapeDesc() const override;
    static void Describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine

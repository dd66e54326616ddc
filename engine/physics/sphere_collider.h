#pragma once
// A sphere collider; its radius grows with the largest axis of the object's world scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    ShapeValue<Vec3> center = Vec3(0, 0, 0);
    ShapeValue<float> radius = 0.5f;

    ColliderShape shapeDesc() const override;
    static void Describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine

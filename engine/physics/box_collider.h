#pragma once
// A box collider: `center` and `size` in the object's space, scaled by its world scale.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    ShapeValue<Vec3> center = Vec3(0, 0, 0);
    ShapeValue<Vec3> size = Vec3(1, 1, 1);

    ColliderShape shapeDesc() const override;
    static void Describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine

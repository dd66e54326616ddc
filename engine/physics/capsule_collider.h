#pragma once
// A capsule collider along one local axis; `height` includes both caps (a height below twice
// the radius makes a sphere). The height follows the world scale of that axis, the radius the
// larger of the other two.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    ShapeValue<Vec3> center = Vec3(0, 0, 0);
    ShapeValue<float> radius = 0.5f;
    ShapeValue<float> height = 2.0f;
    ShapeValue<int> direction = 1;  // 0 x, 1 y, 2 z

    ColliderShape shapeDesc() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine

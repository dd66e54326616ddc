#pragma once
// A light source. It shines while it is on: enabled, on an object active in hierarchy.
// In scene data its kind is the field "lightType" ("type" names the component itself).
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

enum class LightType { Point = 0, Spot = 1, Directional = 2 };

class Light final : public Behaviour {
public:
    LightType lightType = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;      // point and spot lights, world units
    float spotAngle = 30;  // spot lights, degrees across the cone

    bool isOn() const { return isActiveAndEnabled(); }

    static void Describe(TypeBuilder<Light>& t);
};

}  // namespace engine

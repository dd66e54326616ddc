/*
 * Binds each public data member of Light to the field name that scene data uses for it.
 */
#include "engine/render/light.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

}  // namespace engine

#pragma once
// A view into the scene. The main camera is the first enabled camera on an active object
// tagged "MainCamera" (Render::mainCamera()).
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

class Camera final : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;         // cameras draw in increasing depth

    static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace engine

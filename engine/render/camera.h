#pragma once
// A view into the scene. The main camera is the first enabled camera on an active object
// tagged "MainCamera" (Render::mainCamera()).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"

namespace engine {

class Camera final : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;         // cameras draw in increasing depth

    // Screen points are (x, y) pixels from the bottom-left corner of a screen of `screen`
    // pixels, and z, the distance in world units in front of the camera along its forward.
    // The view is a perspective of `fieldOfView` with the screen's aspect.
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screen) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint, Vec2 screen) const;
    // The ray from the camera through a screen point: its origin and a unit direction.
    void ScreenPointToRay(Vec2 screenPoint, Vec2 screen, Vec3& origin, Vec3& direction) const;

    static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace engine

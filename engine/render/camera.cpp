/*
 * Lists the camera's fields for the type registry and converts between world space and screen
 * pixels. Both conversions share HalfExtents, so on a screen of positive size they undo each other
 * for points of non-zero depth. The ray comes from the screen-to-world conversion at depth 1.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth);
}

}  // namespace engine

namespace engine {

namespace {

// Half extents of the view at a distance of 1: (tan(fov/2) x aspect, tan(fov/2)).
Vec2 HalfExtents(float fieldOfView, Vec2 screen) {
    const float h = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    return {h * aspect, h};
}

}  // namespace

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const Vec2 half = HalfExtents(fieldOfView, screen);
    // A point in the camera's own plane has no projection, so it gets the screen centre with depth
    // 0 instead of a division by zero.
    if (local.z == 0) return {screen.x * 0.5f, screen.y * 0.5f, 0};
    const float nx = local.x / (local.z * half.x);
    const float ny = local.y / (local.z * half.y);
    return {(nx * 0.5f + 0.5f) * screen.x, (ny * 0.5f + 0.5f) * screen.y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint, Vec2 screen) const {
    const Transform& t = transform();
    const Vec2 half = HalfExtents(fieldOfView, screen);
    // Pixels to -1..1: on a screen 1280 wide, x = 960 gives 960 / 1280 * 2 - 1 = 0.5.
    const float nx = screen.x > 0 ? screenPoint.x / screen.x * 2 - 1 : 0;
    const float ny = screen.y > 0 ? screenPoint.y / screen.y * 2 - 1 : 0;
    const Vec3 local{nx * half.x * screenPoint.z, ny * half.y * screenPoint.z, screenPoint.z};
    return t.position() + t.rotation() * local;
}

void Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screen, Vec3& origin, Vec3& direction) const {
    const Transform& t = transform();
    origin = t.position();
    direction = glm::normalize(ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1}, screen) - origin);
}

}  // namespace engine

// Screen and world points through a perspective camera.
#include "render_test_support.h"

namespace render_test {
namespace {

class CameraProjection : public RenderFixture {};

TEST_F(CameraProjection, ScreenAndWorldPointsRoundTripAtTheirDepth) {
    GameObject& go = world.CreateObject("Cam");
    Camera& cam = Add<Camera>(go, "Camera");
    cam.fieldOfView = 60;
    go.transform().SetPosition({1, 2, -3});
    go.transform().SetEulerAngles({10, 30, 0});
    const Vec2 screen{1280, 720};

    // Straight ahead lands in the middle of the screen at its distance.
    const Vec3 ahead = go.transform().position() + go.transform().forward() * 5.0f;
    const Vec3 mid = cam.WorldToScreenPoint(ahead, screen);
    EXPECT_NEAR(mid.x, 640, 1e-3);
    EXPECT_NEAR(mid.y, 360, 1e-3);
    EXPECT_NEAR(mid.z, 5, 1e-4);

    // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
    const Vec3 top = cam.ScreenToWorldPoint({640, 720, 2}, screen);
    const Vec3 local = glm::inverse(go.transform().rotation()) * (top - go.transform().position());
    EXPECT_NEAR(local.y, 2 * std::tan(30 * math::kDeg2Rad), 1e-4);
    EXPECT_NEAR(local.z, 2, 1e-4);

    for (const Vec3 p : {Vec3{100, 50, 3}, Vec3{1200, 700, 0.5f}, Vec3{640, 10, 40}}) {
        const Vec3 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(p, screen), screen);
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
        EXPECT_NEAR(back.z, p.z, 1e-4);
    }

    Vec3 origin, dir;
    cam.ScreenPointToRay({640, 360}, screen, origin, dir);
    EXPECT_NEAR(glm::distance(origin, go.transform().position()), 0, 1e-5);
    EXPECT_NEAR(glm::dot(dir, go.transform().forward()), 1, 1e-5);
}

}  // namespace
}  // namespace render_test

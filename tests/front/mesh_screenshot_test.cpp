// The window draws skinned meshes in their rig's pose, and materials however renderers are culled.
#include "front_test_support.h"

namespace {

using namespace front::testing;

TEST(MeshScreenshot, VessaIsDrawnInHerAnimatorsPose) {
    const Shot s = TakeShot(ShotOptions("meshes/VessaShot.json", 4, "vessa_poses"));
    ASSERT_EQ(s.width, 1280);
    // Walking (left): upright, her head and hair high in the frame. Dead (right): nothing at
    // standing height, her body on the floor.
    const int walkerHead = s.BrightCount(420, 200, 530, 300, 100);
    const int fallenHigh = s.BrightCount(690, 150, 820, 330, 100);
    const int fallenLow = s.BrightCount(680, 400, 880, 520, 100);
    EXPECT_GT(walkerHead, 1500);
    EXPECT_LT(fallenHigh, 20);
    EXPECT_GT(fallenLow, 4000);
}

TEST(MeshScreenshot, AMaterialDefinedOutOfViewColoursTheRenderersInView) {
    const Shot s = TakeShot(ShotOptions("meshes/MaterialOutOfView.json", 2, "material_out_of_view"));
    ASSERT_EQ(s.width, 1280);
    const std::uint8_t* p = &s.rgba[(size_t(s.height / 2) * size_t(s.width) + size_t(s.width / 2)) * 4];
    EXPECT_GT(p[0], 60);
    EXPECT_GT(p[0], 3 * p[1]) << "drawn in the default white instead of the defined red";
}

}  // namespace

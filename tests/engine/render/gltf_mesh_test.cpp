// Meshes read from glTF files under the asset folder's meshes/.
#include "render_test_support.h"

namespace {

using namespace render_test;

TEST_F(RenderFixture, GltfMeshesArePlacedByTheirNodesMirroredIntoTheEngineSpaceAndFacingOut) {
    Render& r = world.get<Render>();
    r.SetAssetFolder(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "meshes");
    auto mesh = r.FindMesh("triangle.gltf");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "triangle.gltf");
    ASSERT_EQ(mesh->vertices.size(), 3u);
    ASSERT_EQ(mesh->triangleCount(), 1u);
    EXPECT_EQ(mesh->bounds().min, Vec3(2, 0, 0));
    EXPECT_EQ(mesh->bounds().max, Vec3(3, 1, 0));
    // Facing the viewer in the file (+z, right-handed) is facing -z here, winding and normals alike.
    const Vec3 a = mesh->vertices[mesh->indices[0]], b = mesh->vertices[mesh->indices[1]], c = mesh->vertices[mesh->indices[2]];
    EXPECT_LT(glm::cross(b - a, c - a).z, 0);
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(n.z, -1, 1e-5);
    EXPECT_EQ(r.FindMesh("triangle.gltf"), mesh);  // read once
}

TEST_F(RenderFixture, GltfFilesThatCannotBeReadAreReportedOnce) {
    Render& r = world.get<Render>();
    r.SetAssetFolder(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "meshes");
    EXPECT_FALSE(r.FindMesh("missing.glb"));
    EXPECT_FALSE(r.FindMesh("broken.gltf"));
    EXPECT_TRUE(world.log().Contains("mesh missing.glb: "));
    EXPECT_TRUE(world.log().Contains("broken.gltf"));
    EXPECT_FALSE(r.FindMesh("Chair"));  // neither a primitive nor a file name
}

}  // namespace

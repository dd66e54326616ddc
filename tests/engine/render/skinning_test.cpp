// Skinned meshes: bone weights read from glTF, and SkinnedMeshRenderer blending bone matrices.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/vessa_skeleton.h"
#include "engine/render/gltf_mesh.h"
#include "render_test_support.h"

namespace {

using namespace render_test;

// The size checks use ASSERT because the loops below index both bone arrays by vertex number, so a
// shorter array must stop the test first.
TEST(Skinning, VessaCarriesBoneWeightsForEveryVertex) {
    std::string error;
    auto mesh = LoadGltfMesh(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets/meshes/vessa.gltf", "vessa.gltf", error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_TRUE(mesh->skinned());
    ASSERT_EQ(mesh->boneWeights.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->boneIndices.size(), mesh->vertices.size());
    EXPECT_GT(mesh->triangleCount(), 450u);
    EXPECT_LT(mesh->triangleCount(), 750u);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec4 w = mesh->boneWeights[i];
        // Blending sums the matrices by weight, so weights that add up to 1 keep a vertex from
        // being scaled towards or away from the origin.
        ASSERT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f) << i;
        for (int k = 0; k < 4; ++k)
            if (w[k] > 0) {
                // Only slots with a positive weight are checked, since the index in a zero-weight
                // slot has no effect.
                ASSERT_LT(mesh->boneIndices[i][size_t(k)], kVessaBones) << i;
            }
    }
    // Parts follow their own bones: a fingertip its forearm, a foot its thigh, the crown the head.
    auto boneOf = [&](Vec3 near) {
        // The nearest vertex stands for the probe point, so the points below need not match a
        // vertex exactly.
        size_t best = 0;
        for (size_t i = 1; i < mesh->vertices.size(); ++i)
            if (glm::length(mesh->vertices[i] - near) < glm::length(mesh->vertices[best] - near)) best = i;
        // On equal weights the lower slot wins.
        int strongest = 0;
        for (int k = 1; k < 4; ++k)
            if (mesh->boneWeights[best][k] > mesh->boneWeights[best][strongest]) strongest = k;
        return int(mesh->boneIndices[best][size_t(strongest)]);
    };
    // Probe points are in mesh space: -x is the left side, y = 0 the floor and y = 1.7 the crown.
    EXPECT_EQ(boneOf({-0.28f, 0.58f, 0.06f}), kLowerArmL);
    EXPECT_EQ(boneOf({0.28f, 0.58f, 0.06f}), kLowerArmR);
    EXPECT_EQ(boneOf({-0.1f, 0, 0.05f}), kThighL);
    EXPECT_EQ(boneOf({0.1f, 0, 0.05f}), kThighR);
    EXPECT_EQ(boneOf({0, 1.7f, 0.1f}), kHead);
}

TEST(Skinning, AJointIndexOutsideTheRangeIsReported) {
    std::string error;
    const auto file = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests/fixtures/meshes/meshes/bad_joints.gltf";
    EXPECT_FALSE(LoadGltfMesh(file, "bad_joints.gltf", error));
    EXPECT_NE(error.find("bad_joints.gltf"), std::string::npos) << error;
    EXPECT_NE(error.find("joint index outside 0 to 255"), std::string::npos) << error;
}

TEST_F(RenderFixture, SkinnedRendererBlendsBoneMatricesByWeight) {
    // A copy, so the name and bone data added here stay off the mesh that Cube() returned.
    auto mesh = std::make_shared<Mesh>(*Meshes::Cube());
    mesh->name = "Bar";
    // Bottom corners on bone 0, top corners shared half and half with bone 1; one corner on no
    // bone, one on a bone without a matrix.
    for (const Vec3& v : mesh->vertices) {
        mesh->boneIndices.push_back({0, 1, 0, 0});
        mesh->boneWeights.push_back(v.y > 0 ? Vec4(0.5f, 0.5f, 0, 0) : Vec4(1, 0, 0, 0));
    }
    const size_t loose = 0, unknown = 1;
    mesh->boneWeights[loose] = Vec4(0);
    // Only two matrices are set below, so index 7 has none. Any weight in the second slot now goes
    // to bone 0, so nothing on this vertex follows bone 1.
    mesh->boneIndices[unknown] = {7, 0, 0, 0};
    render().RegisterMesh(mesh);
    GameObject& go = world.CreateObject("Skinned");
    auto& skin = Add<SkinnedMeshRenderer>(go, "SkinnedMeshRenderer");
    skin.mesh = "Bar";

    Mesh rest;
    ASSERT_TRUE(skin.BakeMesh(rest));  // no matrices: the rest pose
    EXPECT_EQ(rest.vertices, mesh->vertices);

    // Bone 0 stays put and bone 1 rises by 2, so a top corner lifts by 0.5 * 0 + 0.5 * 2 = 1.
    skin.boneMatrices = {Mat4(1), glm::translate(Mat4(1), Vec3(0, 2, 0))};
    Mesh posed;
    ASSERT_TRUE(skin.BakeMesh(posed));
    // The baked copy carries no weights, as its vertices are already posed.
    EXPECT_FALSE(posed.skinned());
    for (size_t i = 0; i < posed.vertices.size(); ++i) {
        const Vec3 v = mesh->vertices[i];
        const float lift = (i == loose || i == unknown || v.y < 0) ? 0.0f : 1.0f;
        EXPECT_NEAR(posed.vertices[i].y, v.y + lift, 1e-5f) << i;
    }

    // A turning bone turns the normals with it; poseScale still applies after the bones.
    skin.boneMatrices = {glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 1, 0)), glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 1, 0))};
    skin.poseScale = {1, 3, 1};
    ASSERT_TRUE(skin.BakeMesh(posed));
    // Starts at 2 to pass over the loose and unknown corners. Both bones hold the same turn, so
    // bone 0's matrix gives the expected place for every other corner, whatever its weights.
    for (size_t i = 2; i < posed.vertices.size(); ++i) {
        const Vec3 turned = Vec3(skin.boneMatrices[0] * Vec4(mesh->vertices[i], 1));
        EXPECT_NEAR(glm::length(posed.vertices[i] - turned * Vec3(1, 3, 1)), 0, 1e-5f) << i;
    }
    // A turn about y leaves the height of 1 alone, so poseScale makes it 3.
    EXPECT_NEAR(posed.bounds().size().y, 3.0f, 1e-5f);
}

}  // namespace

// ProceduralRig: the antagonist's mesh posed from her animator's state, only when baked.
#include <filesystem>

#include "anim_fixture.h"
#include "engine/anim/procedural_rig.h"
#include "engine/anim/vessa_skeleton.h"
#include "engine/render/render.h"
#include "engine/render/render_types.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace animtest {
namespace {

TypeRegistry& RigTypes(TypeRegistry& types) {
    AnimTypes(types);
    registerRenderTypes(types);
    return types;
}

struct Rig : ::testing::Test {
    TypeRegistry types;
    World world{RigTypes(types), 1};
    Animator* animator = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    ProceduralRig* rig = nullptr;

    // Vessa with the states the game plays, plus one the rig has no clip for.
    void SetUp() override {
        world.get<Render>().SetAssetFolder(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets");
        auto r = world.scenes().LoadSceneFromText(R"({"scene": "Rig", "objects": [ { "name": "Vessa", "components": [
            { "type": "Animator", "controller": { "defaultState": "IdleAttack", "states": [
                { "name": "IdleAttack", "loop": true, "length": 2 }, { "name": "Walk", "loop": true },
                { "name": "Kill", "length": 1.5 }, { "name": "Dead", "length": 2 }, "Stagger" ] } } ],
            "children": [ { "name": "Body", "components": [
                { "type": "SkinnedMeshRenderer", "mesh": "vessa.gltf", "materials": [ { "name": "skin", "color": [0.55, 0.5, 0.47] } ] },
                { "type": "ProceduralRig" } ] } ] } ] })",
                                                  "rig.json");
        for (const auto& e : r.errors) ADD_FAILURE() << e;
        animator = world.FindPath("Vessa")->GetComponent<Animator>();
        skin = world.FindPath("Vessa/Body")->GetComponent<SkinnedMeshRenderer>();
        rig = world.FindPath("Vessa/Body")->GetComponent<ProceduralRig>();
        ASSERT_TRUE(animator && skin && rig);
        ASSERT_TRUE(skin->sharedMesh() && skin->sharedMesh()->skinned());
    }

    Mesh Baked(const char* state, float normalizedTime) {
        animator->Play(state, normalizedTime);
        Mesh m;
        EXPECT_TRUE(skin->BakeMesh(m));
        return m;
    }
    // Mean position of the rest-pose vertices that satisfy `pick`, in a baked mesh.
    template <class Pick>
    Vec3 Mean(const Mesh& m, Pick pick) {
        const Mesh& rest = *skin->sharedMesh();
        Vec3 sum(0);
        int n = 0;
        for (size_t i = 0; i < rest.vertices.size(); ++i)
            if (pick(rest.vertices[i])) sum += m.vertices[i], ++n;
        EXPECT_GT(n, 0);
        return n ? sum / float(n) : sum;
    }
};

float MaxDistance(const Mesh& a, const Mesh& b) {
    float d = a.vertices.size() == b.vertices.size() ? 0.0f : 1e9f;
    for (size_t i = 0; i < a.vertices.size() && i < b.vertices.size(); ++i) d = std::max(d, glm::length(a.vertices[i] - b.vertices[i]));
    return d;
}

bool LeftFoot(const Vec3& v) { return v.y < 0.05f && v.x < 0; }
bool RightFoot(const Vec3& v) { return v.y < 0.05f && v.x > 0; }

TEST_F(Rig, EachStatePosesTheBodyItsOwnWayAndTheBakeIsAFrozenWellFormedMesh) {
    const Mesh& rest = *skin->sharedMesh();
    const char* states[] = {"IdleAttack", "Walk", "Kill", "Dead"};
    std::vector<Mesh> poses;
    for (const char* s : states) {
        SCOPED_TRACE(s);
        poses.push_back(Baked(s, 0.4f));
        const Mesh& m = poses.back();
        ASSERT_EQ(m.vertices.size(), rest.vertices.size());
        EXPECT_EQ(m.indices, rest.indices);
        EXPECT_FALSE(m.skinned());  // baked: follows no bones any more
        EXPECT_NE(m.vertices, rest.vertices);
        for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
    }
    for (size_t a = 0; a < poses.size(); ++a)
        for (size_t b = a + 1; b < poses.size(); ++b) EXPECT_NE(poses[a].vertices, poses[b].vertices) << states[a] << " / " << states[b];
    // Bones keep their lengths: the pose moves limbs, it does not stretch them.
    std::vector<Mat4> bones;
    ASSERT_TRUE(ProceduralRig::Pose("Kill", 0.5f, bones));
    ASSERT_EQ(bones.size(), size_t(kVessaBones));
    for (const Mat4& m : bones)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(glm::length(Vec3(m[c])), 1.0f, 1e-4f);
}

TEST_F(Rig, DeadFallsToTheFloorAndStaysThere) {
    EXPECT_GT(Baked("Dead", 0).bounds().size().y, 1.5f);  // still standing as she is hit
    for (float t : {0.6f, 1.0f, 3.0f}) {
        SCOPED_TRACE(t);
        const Bounds b = Baked("Dead", t).bounds();
        EXPECT_LT(b.size().y, 0.6f);
        EXPECT_NEAR(b.min.y, 0.0f, 0.08f);  // on the floor, not in it nor floating
        EXPECT_GT(b.size().z, 1.2f);        // lying at her length
    }
    EXPECT_EQ(Baked("Dead", 1).vertices, Baked("Dead", 7).vertices);  // does not loop: holds
}

TEST_F(Rig, WalkSwingsTheFeetInTurnAndLoops) {
    const Mesh& rest = *skin->sharedMesh();
    const float leftRest = Mean(rest, LeftFoot).z, rightRest = Mean(rest, RightFoot).z;
    const Mesh a = Baked("Walk", 0), b = Baked("Walk", 0.5f);
    EXPECT_GT(Mean(a, LeftFoot).z, leftRest + 0.15f);  // left foot forward
    EXPECT_LT(Mean(a, RightFoot).z, rightRest - 0.1f);
    EXPECT_GT(Mean(b, RightFoot).z, rightRest + 0.15f);  // then the right
    EXPECT_LT(Mean(b, LeftFoot).z, leftRest - 0.1f);
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) EXPECT_LT(std::abs(Mean(Baked("Walk", t), LeftFoot).y - Mean(rest, LeftFoot).y), 0.1f);
    EXPECT_LT(MaxDistance(Baked("Walk", 0.3f), Baked("Walk", 2.3f)), 1e-4f);
}

TEST_F(Rig, KillLungesForwardWithTheArms) {
    const Mesh& rest = *skin->sharedMesh();
    auto hands = [](const Vec3& v) { return v.y < 0.75f && std::abs(v.x) > 0.2f; };
    const Mesh reared = Baked("Kill", 0.25f), lunge = Baked("Kill", 0.5f);
    EXPECT_GT(Mean(reared, hands).y, 1.7f);                   // hands high over her head
    EXPECT_GT(Mean(lunge, hands).z, Mean(rest, hands).z + 0.6f);  // then thrust at the victim
}

TEST_F(Rig, StatesWithoutAClipAndMissingPartsShowTheRestPose) {
    const Mesh& rest = *skin->sharedMesh();
    EXPECT_FALSE(ProceduralRig::HasClip("Stagger"));
    EXPECT_EQ(Baked("Stagger", 0.5f).vertices, rest.vertices);
    EXPECT_EQ(Baked("Stagger", 0.7f).vertices, rest.vertices);
    int warnings = 0;
    for (const auto& e : world.log().entries()) warnings += e.text.find("no clip for state \"Stagger\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);  // warned once
    std::vector<Mat4> bones{Mat4(2)};
    EXPECT_FALSE(ProceduralRig::Pose("", 0, bones));
    EXPECT_TRUE(bones.empty());

    // Without an animator the rig has nothing to play.
    world.DestroyImmediate(animator);
    Mesh m;
    ASSERT_TRUE(skin->BakeMesh(m));
    EXPECT_LT(MaxDistance(m, rest), 1e-5f);

    // A destroyed rig leaves the last pose, and the renderer goes on baking.
    rig->WritePose(*skin);
    world.DestroyImmediate(rig);
    EXPECT_EQ(skin->poseSource(), nullptr);
    ASSERT_TRUE(skin->BakeMesh(m));
}

TEST_F(Rig, AStateEnteredAtItsStartEasesInFromThePoseShown) {
    const Mesh walking = Baked("Walk", 0.5f);
    EXPECT_LT(MaxDistance(Baked("Kill", 0), walking), 1e-5f);  // no jump on the switch
    const Mesh easing = Baked("Kill", 0.1f);
    std::vector<Mat4> own;
    ProceduralRig::Pose("Kill", 0.1f, own);
    skin->boneMatrices = own;
    skin->SetPoseSource(nullptr);
    Mesh unblended;
    skin->BakeMesh(unblended);
    skin->SetPoseSource(rig);
    EXPECT_GT(MaxDistance(easing, unblended), 0.05f);
    EXPECT_GT(MaxDistance(easing, walking), 0.05f);
    // Past the ease, and for a state entered part-way, the clip's own pose.
    std::vector<Mat4> later;
    ProceduralRig::Pose("Kill", 0.3f, later);
    Baked("Kill", 0.3f);
    EXPECT_EQ(skin->boneMatrices, later);
    ProceduralRig::Pose("Dead", 0.5f, later);
    Baked("Dead", 0.5f);
    EXPECT_EQ(skin->boneMatrices, later);
}

TEST_F(Rig, NothingIsPosedUntilTheMeshIsBaked) {
    animator->Play("Walk");
    world.Run(8, 0.25f);
    EXPECT_TRUE(skin->boneMatrices.empty());  // headless frames pay nothing for the rig
    Mesh m;
    skin->BakeMesh(m);
    EXPECT_EQ(skin->boneMatrices.size(), size_t(kVessaBones));
    // A disabled rig keeps the pose it last wrote.
    const std::vector<Mat4> before = skin->boneMatrices;
    rig->SetEnabled(false);
    world.Run(1, 0.25f);
    skin->BakeMesh(m);
    EXPECT_EQ(skin->boneMatrices, before);
}

}  // namespace
}  // namespace animtest

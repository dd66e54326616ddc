// The first-person look: the pivot at a fixed world offset from the body, per-frame steps from
// the look axes with the tilt clamped and the roll removed, the turn back to the body's heading,
// and the camera brain's blend and update method.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/character/first_person_controller.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "game/camera/camera_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameWorld;

const char* kScene = R"({
  "scene": "Look",
  "objects": [
    { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
    { "name": "Player", "transform": { "position": [0, 1.5, 0] },
      "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ],
      "children": [ { "name": "Pivot", "transform": { "position": [0.3, 0.6, 0.2] },
                      "children": [ { "name": "Hold", "transform": { "position": [0, -0.2, 0.5] } } ] } ] },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
    { "name": "MainCamera", "tag": "MainCamera", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
    { "name": "GameplayCam", "components": [ { "type": "VirtualCamera", "follow": { "ref": "Player/Pivot" }, "followRotation": true } ] },
    { "name": "CameraManager", "components": [ { "type": "CameraManager",
        "Player": { "ref": "Player" }, "CameraBrain": { "ref": "MainCamera" },
        "FollowTarget": { "ref": "Player/Pivot" }, "HoldPos": { "ref": "Player/Pivot/Hold" } } ] }
  ] })";

class CameraManagerTest : public GameWorld {
protected:
    void SetUp() override {
        Load(kScene);
        Frames(1);
        cm = Get<CameraManager>("CameraManager");
        pivot = Find("Pivot");
        body = Get<engine::FirstPersonController>("Player");
        ASSERT_TRUE(pivot);
    }
    // Holds the look axes for `n` frames, then lets go.
    void Look(float x, float y, int n = 1) {
        auto& input = world.get<engine::Input>();
        input.SetAxisOverride(engine::axis::kMouseX, x);
        input.SetAxisOverride(engine::axis::kMouseY, y);
        Frames(n);
        input.ClearAxisOverrides();
    }
    // The pivot's tilt (negative: up), heading and roll, each in (-180, 180].
    engine::Vec3 Angles() const {
        engine::Vec3 e = pivot->transform().localEulerAngles();
        for (int i = 0; i < 3; ++i)
            if (e[i] > 180) e[i] -= 360;
        return e;
    }

    CameraManager* cm = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::FirstPersonController* body = nullptr;
};

void ExpectVec(const engine::Vec3& a, const engine::Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraManagerTest, PivotLeavesTheBodyAndKeepsAWorldOffsetThatNeverTurns) {
    EXPECT_EQ(pivot->parent(), nullptr);
    ExpectVec(cm->FollowTargetOffset, {0.3f, 0.6f, 0.2f});
    EXPECT_EQ(cm->gameManager.get(), Get<GameManager>("GameManager"));
    EXPECT_FALSE(body->driveHeadingFromLook);

    // Turning the body and moving it: the pivot is at body + offset, the offset unturned.
    Look(60, 0);  // 90 degrees
    EXPECT_NEAR(Angles().y, 90, 1e-2f);
    Find("Player")->transform().SetPosition({2, 1.5f, 3});
    Frames(1);
    const engine::Vec3 bodyAt = Find("Player")->transform().position();
    ExpectVec(pivot->transform().position(), bodyAt + engine::Vec3{0.3f, 0.6f, 0.2f});
    // The carried item's place turns with the view.
    const engine::Vec3 hold = Find("Pivot/Hold")->transform().position() - pivot->transform().position();
    ExpectVec(hold, {0.5f, -0.2f, 0});
}

TEST_F(CameraManagerTest, LookAxesStepThePivotAndTheTiltStopsAt75DegreesWithoutRoll) {
    Look(10, 0);
    EXPECT_FLOAT_EQ(cm->m_LookAngle, 15);
    EXPECT_NEAR(Angles().y, 15, 1e-3f);  // positive "Mouse X" turns right
    Look(0, 10);
    EXPECT_FLOAT_EQ(cm->m_TiltAngle, -15);
    EXPECT_NEAR(Angles().x, -15, 1e-3f);
    EXPECT_GT(pivot->transform().forward().y, 0);  // positive "Mouse Y" looks up
    // The steps are per frame, not accumulated into the step angles.
    Look(0, 0);
    EXPECT_FLOAT_EQ(cm->m_TiltAngle, 0);
    EXPECT_NEAR(Angles().x, -15, 1e-3f);
    EXPECT_NEAR(Angles().y, 15, 1e-3f);

    Look(0, 10, 10);
    EXPECT_NEAR(Angles().x, -75, 1e-3f);
    Look(0, -10, 20);
    EXPECT_NEAR(Angles().x, 75, 1e-3f);
    EXPECT_LT(pivot->transform().forward().y, 0);

    // A flick that would carry the view over the vertical stops at the limit, facing the same way.
    for (float flick : {-20.0f, -100.0f, 0.0f, 20.0f, 40.0f, 10.0f}) {
        Look(0, flick == 0 ? 10 : flick, flick == 0 ? 12 : 1);
        SCOPED_TRACE(::testing::Message() << "flick " << flick);
        EXPECT_NEAR(Angles().x, flick < 0 ? 75 : -75, 1e-3f);
        EXPECT_NEAR(Angles().y, 15, 1e-3f);
        EXPECT_NEAR(Angles().z, 0, 1e-3f);
    }
    // Turning while pushing against the limit keeps the tilt there and the view upright.
    for (int i = 0; i < 12; ++i) {
        Look(4, 10);
        ASSERT_NEAR(Angles().x, -75, 1e-3f) << "frame " << i;
        ASSERT_NEAR(Angles().z, 0, 1e-3f) << "frame " << i;
    }

    // Turning and tilting together in the pivot's own frame builds roll; none is kept.
    for (int i = 0; i < 40; ++i) Look(7, i % 2 ? 9 : -9);
    const engine::Vec3 e = Angles();
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_LE(std::abs(e.x), 75.0f + 1e-3f);
}

TEST(CameraTiltClamp, TiltReadInFullTurnsCountsNegativeAbove180AndIsClamped) {
    struct Case {
        float read, expected;
    };
    for (const Case& c : {Case{350, -10}, Case{100, 75}, Case{30, 30}, Case{0, 0}, Case{75, 75}, Case{285, -75},
                          Case{270, -75}, Case{181, -75}, Case{180, 75}}) {
        EXPECT_FLOAT_EQ(CameraManager::ClampTilt(c.read, 75, 75), c.expected) << "read " << c.read;
    }
    EXPECT_FLOAT_EQ(CameraManager::ClampTilt(330, 20, 40), -20);
    EXPECT_FLOAT_EQ(CameraManager::ClampTilt(60, 20, 40), 40);
}

TEST_F(CameraManagerTest, SmoothingLagsByItsFactorTimesGameFrameTime) {
    cm->m_TurnSmoothing = 6;  // 6 x 1/60 s: a tenth of the way each frame
    Look(10, 0);
    EXPECT_NEAR(Angles().y, 1.5f, 1e-2f);
    Look(10, 0);
    EXPECT_NEAR(Angles().y, 3.0f, 1e-2f);
    // Frozen time freezes a smoothed look...
    world.time().SetTimeScale(0);
    Look(10, 0, 5);
    EXPECT_NEAR(Angles().y, 3.0f, 1e-2f);
    // ...but not an unsmoothed one.
    cm->m_TurnSmoothing = 0;
    Look(10, 0);
    EXPECT_NEAR(Angles().y, 18.0f, 1e-2f);
}

TEST_F(CameraManagerTest, ResetBackFacesTheBodyLevelAndTakesHeadingOnly) {
    cm->FollowTargetOffset = {0, 0.6f, 0};  // straight above the body
    Look(20, 8, 3);
    ASSERT_LT(Angles().x, -10);
    // Something turns the body (a placement); the view is turned back to it in the same frame.
    body->SetHeading(120);
    cm->CameraResetBack();
    // The point one unit ahead of the body lies below the pivot; only its heading is taken.
    ExpectVec(Angles(), {0, 120, 0});
    Frames(3);
    ExpectVec(Angles(), {0, 120, 0});
    EXPECT_NEAR(body->heading(), 120, 1e-2f);

    // Wired from an event list, e.g. a cutscene's end.
    const engine::TypeInfo* t = world.types().find("CameraManager");
    const engine::OpInfo* op = t->FindOp("CameraResetBack");
    ASSERT_TRUE(op);
    Look(0, -20, 2);
    EXPECT_TRUE(op->call(*cm, engine::Value{}));
    EXPECT_NEAR(Angles().x, 0, 1e-3f);
}

TEST_F(CameraManagerTest, BrainTakesTheWholeBlendAndAnUpdateMethodInRange) {
    auto* brain = Get<engine::CameraBrain>("MainCamera");
    engine::BlendDefinition blend(engine::BlendStyle::Custom, 1.25f);
    blend.customCurve = engine::AnimationCurve{{0, 0}, {0.3f, 0.9f}, {1, 1}};
    cm->BlendModeChange(blend);
    EXPECT_EQ(brain->defaultBlend, blend);

    for (int m : {0, 1, 3, 2}) {
        cm->ChangeCameraUpdateMode(m);
        EXPECT_EQ(int(brain->updateMethod), m);
    }
    cm->ChangeCameraUpdateMode(7);
    EXPECT_EQ(brain->updateMethod, engine::CameraUpdateMethod::SmartUpdate);
    EXPECT_TRUE(Logged("7 is not a camera update method"));
}

TEST_F(CameraManagerTest, OwnInstanceIsTheFirstFoundAndTheBaseNeverRecordsOne) {
    EXPECT_EQ(world.StaticSlot<CameraManager>().get(), nullptr);
    engine::GameObject& second = world.CreateObject("Second");
    second.AddComponent<CameraManager>();
    EXPECT_EQ(CameraManager::Instance(world), cm);
    EXPECT_EQ(world.StaticSlot<CameraManager>().get(), nullptr);
    world.DestroyImmediate(Find("CameraManager"));
    EXPECT_EQ(CameraManager::Instance(world), second.GetComponent<CameraManager>());
}

using CameraManagerWithoutPivot = GameWorld;

TEST_F(CameraManagerWithoutPivot, SaysSoAndLeavesTheBodyToItsOwnLook) {
    Load(R"({ "scene": "NoPivot", "objects": [
        { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
        { "name": "Player", "transform": { "position": [0, 1.5, 0] },
          "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ] },
        { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
        { "name": "CameraManager", "components": [ { "type": "CameraManager", "Player": { "ref": "Player" } } ] } ] })");
    world.get<engine::Input>().SetAxisOverride(engine::axis::kMouseX, 4);
    Frames(3);
    EXPECT_TRUE(Logged("CameraManager on \"CameraManager\": FollowTarget is not set"));
    EXPECT_FLOAT_EQ(Get<CameraManager>("CameraManager")->x, 4);
    EXPECT_TRUE(Get<engine::FirstPersonController>("Player")->driveHeadingFromLook);
}

}  // namespace
}  // namespace game

/*
 * Checks which virtual camera a CameraBrain follows and how it moves from one to another. Most
 * blend tests put cameras at x = 0 and x = 10, step the world and read the brain object's x, which
 * then shows the blend's progress directly. A camera change is noticed during a step, and that
 * step starts the blend at weight 0. Half of a 1 s blend therefore takes one starting frame and
 * ten more, while clearing an override starts its blend at once and needs no such frame.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_types.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// 20 frames make one second, so a 1 s blend advances by 0.05 per frame.
constexpr float kDt = 0.05f;

class Brain : public ::testing::Test {
protected:
    Brain() : world(Types()) {
        brainObject = &world.CreateObject("Main Camera");
        // Far from the cameras used in the tests, so a brain that fails to move shows up in the
        // position.
        brainObject->transform().SetPosition({100, 100, 100});
        brain = brainObject->AddComponent<CameraBrain>();
    }
    // One registry serves all worlds in these tests and, being static, outlives them.
    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            registerCameraTypes(t);
            return t;
        }();
        return types;
    }
    // Cameras share priority 10 unless told otherwise, so between two of them the one activated
    // later wins.
    VirtualCamera* Cam(const char* name, Vec3 at, int priority = 10) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(at);
        auto* c = go.AddComponent<VirtualCamera>();
        c->priority = priority;
        return c;
    }
    float X() const { return brainObject->transform().position().x; }
    void Steps(int n) { world.Run(n, kDt); }

    World world;
    GameObject* brainObject = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(Brain, NewestOfEqualPrioritiesWinsAndBlendsByStyle) {
    struct Case {
        const char* name;
        BlendDefinition blend;
        float halfway;  // x at half the blend's time, from 0 to 10
    };
    BlendDefinition custom(BlendStyle::Custom, 1);
    // The middle key is well off the straight line: at half the time the weight is 0.9, so x is 9
    // and not 5.
    custom.customCurve = AnimationCurve{{0, 0}, {0.5f, 0.9f}, {1, 1}};
    // With x running from 0 to 10, the expected value is ten times the weight at half time. The in
    // and out styles mirror each other, so their values add up to 10: 6.25 + 3.75 and 3.0365 +
    // 6.9635. A cut and a blend of 0 s have already arrived.
    const Case cases[] = {
        {"linear", {BlendStyle::Linear, 1}, 5},
        {"ease in-out", {BlendStyle::EaseInOut, 1}, 5},
        {"ease in", {BlendStyle::EaseIn, 1}, 6.25f},
        {"ease out", {BlendStyle::EaseOut, 1}, 3.75f},
        {"hard in", {BlendStyle::HardIn, 1}, 3.0365f},
        {"hard out", {BlendStyle::HardOut, 1}, 6.9635f},
        {"custom", custom, 9},
        {"cut", {BlendStyle::Cut, 1}, 10},
        {"no seconds", {BlendStyle::Linear, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(Types());
        GameObject& bo = w.CreateObject("Main Camera");
        auto* b = bo.AddComponent<CameraBrain>();
        b->defaultBlend = c.blend;
        auto add = [&](Vec3 at) {
            GameObject& go = w.CreateObject("Cam");
            go.transform().SetPosition(at);
            return go.AddComponent<VirtualCamera>();
        };
        VirtualCamera* first = add({0, 0, 0});
        w.Step(kDt);
        EXPECT_EQ(b->activeVirtualCamera(), first);
        EXPECT_FLOAT_EQ(bo.transform().position().x, 0);  // the first camera is cut to

        VirtualCamera* second = add({10, 0, 0});  // same priority, activated later
        w.Step(kDt);                             // the blend starts here
        EXPECT_EQ(b->activeVirtualCamera(), second);
        // Asks the definition itself, so that a blend of 0 s is treated as a cut although its
        // style is Linear.
        const bool cut = c.blend.isCut();
        EXPECT_EQ(b->isBlending(), !cut);
        w.Run(10, kDt);  // half of the 1 s blend
        EXPECT_NEAR(bo.transform().position().x, c.halfway, 2e-3);
        // 20 frames after its start the 1 s blend is complete, and the brain must report that it
        // has stopped blending.
        w.Run(10, kDt);
        EXPECT_NEAR(bo.transform().position().x, 10, 1e-4);
        EXPECT_FALSE(b->isBlending());
    }
}

TEST_F(Brain, HigherPriorityWinsWhateverTheOrder) {
    for (bool highFirst : {true, false}) {
        SCOPED_TRACE(highFirst ? "high first" : "high second");
        World w(Types());
        auto* b = w.CreateObject("Main Camera").AddComponent<CameraBrain>();
        // With the high camera created first, the low one is the newer, so a rule that went by age
        // alone would pick the wrong camera.
        auto* high = highFirst ? w.CreateObject("H").AddComponent<VirtualCamera>() : nullptr;
        auto* low = w.CreateObject("L").AddComponent<VirtualCamera>();
        if (!high) high = w.CreateObject("H").AddComponent<VirtualCamera>();
        high->priority = 11;
        w.Step(kDt);
        EXPECT_EQ(b->activeVirtualCamera(), high);
        // A raised priority takes over without any new activation.
        low->priority = 12;
        w.Step(kDt);
        EXPECT_EQ(b->activeVirtualCamera(), low);
    }
}

TEST_F(Brain, LosingTheLiveCameraFallsBack) {
    // Lambdas without captures convert to this plain function pointer, which lets each case carry
    // its own way of losing the camera.
    struct Case {
        const char* name;
        void (*lose)(World&, VirtualCamera&);
    };
    const Case cases[] = {
        {"object deactivated", [](World&, VirtualCamera& c) { c.gameObject().SetActive(false); }},
        {"component disabled", [](World&, VirtualCamera& c) { c.SetEnabled(false); }},
        {"object destroyed", [](World& w, VirtualCamera& c) { w.DestroyImmediate(&c.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(Types());
        GameObject& bo = w.CreateObject("Main Camera");
        auto* b = bo.AddComponent<CameraBrain>();
        b->defaultBlend = {BlendStyle::Linear, 1};
        GameObject& base = w.CreateObject("Base");
        auto* gameplay = base.AddComponent<VirtualCamera>();
        GameObject& shot = w.CreateObject("Shot");
        shot.transform().SetPosition({10, 0, 0});
        auto* focus = shot.AddComponent<VirtualCamera>();
        focus->priority = 11;
        // Both cameras exist before the first step, so the brain cuts straight to the higher
        // priority at x = 10 without blending from Base.
        w.Step(kDt);
        EXPECT_EQ(b->activeVirtualCamera(), focus);
        EXPECT_FLOAT_EQ(bo.transform().position().x, 10);

        c.lose(w, *focus);
        // In the destroyed case the camera being left no longer exists, yet x must still run from
        // 10 through 5 to 0. The brain therefore has to hold the last pose instead of reading it
        // from the camera. The test does not use focus after this point either.
        w.Run(11, kDt);  // blend start + half
        EXPECT_EQ(b->activeVirtualCamera(), gameplay);
        EXPECT_NEAR(bo.transform().position().x, 5, 2e-3);
        w.Run(10, kDt);
        EXPECT_NEAR(bo.transform().position().x, 0, 1e-4);
    }
}

TEST_F(Brain, InterruptedBlendStartsFromTheShownPose) {
    brain->defaultBlend = {BlendStyle::Linear, 1};
    VirtualCamera* a = Cam("A", {0, 0, 0});
    Steps(1);
    VirtualCamera* b = Cam("B", {10, 0, 0});
    // One frame starts the blend and ten take it to half, so x is 5.
    Steps(11);
    ASSERT_NEAR(X(), 5, 2e-3);
    // Back to A before the blend ends: the new blend starts where the old one is in this
    // frame (x = 5.5), not at B.
    b->gameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    // The new blend leaves from a stored pose, not from a camera, so it has no source camera to
    // name.
    EXPECT_EQ(brain->activeBlend().from, nullptr);
    EXPECT_NEAR(X(), 5.5f, 2e-3);
    // Half of the way from 5.5 back to 0 leaves 2.75. Starting from B would give 5.
    Steps(10);
    EXPECT_NEAR(X(), 2.75f, 2e-3);
}

TEST_F(Brain, SwitchedOffItStopsDrivingAndResumesWhenOn) {
    VirtualCamera* a = Cam("A", {1, 2, 3});
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 1);
    brain->SetEnabled(false);
    // The live camera moves while the brain is off. The old x of 1 must stay until the brain is on
    // again and has had a frame.
    a->transform().SetPosition({7, 0, 0});
    Steps(3);
    EXPECT_FLOAT_EQ(X(), 1);
    brain->ManualUpdate();  // a switched-off brain ignores manual updates too
    EXPECT_FLOAT_EQ(X(), 1);
    brain->SetEnabled(true);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), 7);
}

TEST_F(Brain, UpdateMethodDecidesWhenItMoves) {
    struct Case {
        CameraUpdateMethod method;
        float timeScale;
        bool movesInStep;
    };
    const Case cases[] = {
        {CameraUpdateMethod::LateUpdate, 1, true},
        {CameraUpdateMethod::SmartUpdate, 1, true},
        {CameraUpdateMethod::FixedUpdate, 1, true},
        {CameraUpdateMethod::FixedUpdate, 0, false},  // no physics step at time scale 0
        {CameraUpdateMethod::LateUpdate, 0, true},    // the pose follows; only blends freeze
        {CameraUpdateMethod::ManualUpdate, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.method));
        World w(Types());
        GameObject& bo = w.CreateObject("Main Camera");
        // The camera stands at x = 0, so x is 0 after the step only if the brain moved its object
        // in that step.
        bo.transform().SetPosition({100, 0, 0});
        auto* b = bo.AddComponent<CameraBrain>();
        b->updateMethod = c.method;
        w.time().SetTimeScale(c.timeScale);
        w.CreateObject("A").AddComponent<VirtualCamera>();
        w.Step(kDt);
        EXPECT_EQ(bo.transform().position().x == 0, c.movesInStep);
        // A manual call places the brain whatever its update method. Where the step did nothing
        // this is the move itself; elsewhere x must simply stay 0.
        b->ManualUpdate();
        EXPECT_FLOAT_EQ(bo.transform().position().x, 0);
    }
}

TEST_F(Brain, BlendsRunOnGameTimeUnlessIgnoringTheTimeScale) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        World w(Types());
        GameObject& bo = w.CreateObject("Main Camera");
        auto* b = bo.AddComponent<CameraBrain>();
        b->defaultBlend = {BlendStyle::Linear, 1};
        b->ignoreTimeScale = ignore;
        w.CreateObject("A").AddComponent<VirtualCamera>();
        w.Step(kDt);
        GameObject& bObj = w.CreateObject("B");
        bObj.transform().SetPosition({10, 0, 0});
        bObj.AddComponent<VirtualCamera>();
        // Game time stops before the step that notices B, so the blend does start. It then stays
        // at weight 0 on game time, or reaches half in 10 frames when the scale is ignored.
        w.time().SetTimeScale(0);
        w.Run(11, kDt);
        EXPECT_NEAR(bo.transform().position().x, ignore ? 5 : 0, 2e-3);
    }
}

TEST_F(Brain, CameraFollowsAndLooksAtItsTargets) {
    GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({0, 0, 10});
    GameObject& pivot = world.CreateObject("Pivot");
    pivot.transform().SetPosition({1, 1, 1});
    pivot.transform().SetEulerAngles({0, 90, 0});
    VirtualCamera* cam = Cam("Cam", {50, 50, 50});
    cam->follow = &pivot.transform();
    cam->followOffset = {0, 1, 0};
    cam->lookAt = &target.transform();
    // The camera's own position gives way to the pivot plus the offset: (1, 1, 1) + (0, 1, 0) =
    // (1, 2, 1). From there the target at (0, 0, 10) lies in direction (-1, -2, 9).
    Steps(1);
    const Transform& t = brainObject->transform();
    EXPECT_NEAR(glm::distance(t.position(), Vec3(1, 2, 1)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(t.forward(), glm::normalize(Vec3(-1, -2, 9))), 0, 1e-5);

    // Without a look-at target the camera can aim as the followed pivot does.
    cam->lookAt = nullptr;
    // A yaw of 90 degrees turns forward from +z to +x, which is the direction expected next.
    cam->followRotation = true;
    Steps(1);
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_FLOAT_EQ(brain->fieldOfView(), 60);
}

TEST_F(Brain, OverrideMixesOverTheOwnCameraAndBlendsBackWhenCleared) {
    brain->defaultBlend = {BlendStyle::Linear, 1};
    Cam("Own", {0, 0, 0});
    VirtualCamera* shot = Cam("Shot", {10, 0, 0}, 0);  // low priority: only the override shows it
    shot->fieldOfView = 40;
    Steps(1);
    const int id = brain->NewOverrideId();
    // A null first camera stands for what the brain shows by itself, here Own. At weight 0.5, x is
    // midway between 0 and 10, and the field of view midway between 60 and 40.
    brain->SetOverride(nullptr, shot, 0.5f, id);
    Steps(1);
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_NEAR(brain->fieldOfView(), 50, 1e-4);
    // The same id updates the running override instead of adding a second one on top.
    brain->SetOverride(nullptr, shot, 1, id);
    Steps(1);
    EXPECT_NEAR(X(), 10, 1e-4);
    brain->ClearOverride(id);
    // Already blending before any step, so ten frames are enough to get from x = 10 to 5, without
    // a separate starting frame.
    EXPECT_TRUE(brain->isBlending());
    Steps(10);
    EXPECT_NEAR(X(), 5, 2e-3);
    Steps(10);
    EXPECT_NEAR(X(), 0, 1e-4);
}

}  // namespace

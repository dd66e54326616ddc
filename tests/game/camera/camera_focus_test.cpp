// Focus shots: the timeline of a shot in game time (delays, the hold, the blend set before the
// release, events and control), a paused game holding it, the manual end, and the blend reset.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/character/first_person_controller.h"
#include "engine/ui/canvas_group.h"
#include "game/camera/camera_focus.h"
#include "game/camera/main_camera_blend_controller.h"
#include "game/hud/ui_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// Plays CameraFocus shots frame by frame in a small scene and checks when the shot camera goes
// live, when the start and end events fire, and who holds the HUD and control. FocusScene splices
// extra fields into the CameraFocus component; Open loads the result, looks up the objects and
// adds listeners that note the frame of each event. A test calls Focus or FocusEnd, advances time
// with Frames or RunUntil, and compares the times or frames it reads. Open must come first, since
// the pointers are null until then.
std::string FocusScene(const std::string& focusFields) {
    return R"({
  "scene": "Focus",
  "objects": [
    { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Player", "transform": { "position": [0, 1.5, 0] },
      "components": [ { "type": "CharacterController" }, { "type": "FirstPersonController" } ] },
    { "name": "GameManager", "components": [ { "type": "GameManager", "player": { "ref": "Player" } } ] },
    { "name": "MainCamera", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
    { "name": "GameplayCam", "transform": { "position": [0, 1.6, 0] }, "components": [ { "type": "VirtualCamera" } ] },
    { "name": "CameraManager", "components": [ { "type": "CameraManager", "CameraBrain": { "ref": "MainCamera" } } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "_canvasGroup": { "ref": "HUD" } } ] },
    { "name": "Blend", "components": [ { "type": "MainCameraBlendController" } ] },
    { "name": "Shot", "transform": { "position": [3, 1, 3] }, "components": [ { "type": "VirtualCamera" } ] },
    { "name": "Focus", "components": [ { "type": "CameraFocus", "VirtualCameraFocus": { "ref": "Shot" })" +
           focusFields + R"( } ] }
  ] })";
}

class CameraFocusTest : public testing::GameWorld {
protected:
    // The fields land straight after the VirtualCameraFocus entry, so a non-empty string must
    // start with a comma. An empty one leaves the component's defaults in force.
    void Open(const std::string& focusFields = "") {
        Load(FocusScene(focusFields));
        Frames(1);
        focus = Get<CameraFocus>("Focus");
        brain = Get<engine::CameraBrain>("MainCamera");
        shot = Get<engine::VirtualCamera>("Shot");
        gameplay = Get<engine::VirtualCamera>("GameplayCam");
        // The listeners are added after the first frame and store the current frame number, so a
        // later firing overwrites an earlier one.
        focus->On_VirtualCameraFocus_Start.AddListener([this] { startFrame = world.time().frameCount(); });
        focus->On_VirtualCameraFocus_End.AddListener([this] { endFrame = world.time().frameCount(); });
    }
    bool ShotLive() const { return shot->gameObject().activeSelf(); }
    // The HUD hidden and the player without control: UIManager.Focus(true) was the last call.
    bool Focused() {
        return Get<engine::CanvasGroup>("HUD")->alpha == 0 && !Get<engine::FirstPersonController>("Player")->canControl;
    }
    double Now() const { return world.time().time(); }
    // Runs frames until `done` holds (at most `limit` frames); the game time when it did.
    template <class F> double RunUntil(F done, int limit = 2000) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // default limit of 2000 frames is about 33 s at 60 frames a second.
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        // ASSERT cannot be used in a function that returns a value, so a timeout is recorded as a
        // failure and the test goes on with the time reached.
        EXPECT_TRUE(done());
        return Now();
    }

    // These point into the loaded scene and are not owned here.
    CameraFocus* focus = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::VirtualCamera* shot = nullptr;
    engine::VirtualCamera* gameplay = nullptr;
    // -1 means the event has not fired, which the tests use to show that something has not
    // happened yet.
    int startFrame = -1;
    int endFrame = -1;
};

// Waits end on a frame boundary, so the timing checks allow for a frame or so of overshoot.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(CameraFocusTest, DefaultShotBlendsInStartsNextFrameHoldsFiveSecondsAndReleasesATenthLater) {
    Open();
    EXPECT_FALSE(ShotLive());  // idle from the start
    EXPECT_EQ(focus->FocusTimer, 5);
    EXPECT_EQ(focus->Priority, 11);

    focus->Focus();
    EXPECT_FALSE(ShotLive());  // a wait of 0 s resumes only in the next frame
    Frames(1);
    ASSERT_TRUE(ShotLive());
    EXPECT_EQ(shot->priority, 11);
    EXPECT_EQ(brain->defaultBlend, engine::BlendDefinition(engine::BlendStyle::EaseInOut, 2));
    EXPECT_EQ(brain->activeVirtualCamera(), shot);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_FLOAT_EQ(brain->activeBlend().duration, 2);
    EXPECT_TRUE(Focused());
    // The camera is live and control is gone one frame before the start event, because the start
    // delay and the event delay are separate waits.
    EXPECT_EQ(startFrame, -1);

    Frames(1);
    ASSERT_EQ(startFrame, world.time().frameCount());
    const double started = Now();

    // Held 5 s, then the end blend, then 0.1 s later the release.
    const double released = RunUntil([&] { return !ShotLive(); });
    EXPECT_GE(released - started, 5 + CameraFocus::kReleaseDelay - 1e-6);
    // The hold and the release delay can each run up to a frame over, hence two frames of slack;
    // 1e-6 absorbs rounding.
    EXPECT_LE(released - started, 5 + CameraFocus::kReleaseDelay + 2 * kFrame + 1e-6);
    EXPECT_EQ(shot->priority, 0);
    EXPECT_EQ(brain->activeVirtualCamera(), gameplay);
    EXPECT_FLOAT_EQ(brain->activeBlend().duration, 2);
    // In the release frame the shot is already off, but the end event and the return of control
    // come a frame later.
    EXPECT_EQ(endFrame, -1);
    EXPECT_TRUE(Focused());

    const int releaseFrame = world.time().frameCount();
    Frames(1);
    EXPECT_EQ(endFrame, releaseFrame + 1);
    EXPECT_FALSE(Focused());
    // Ending by itself leaves the shot's own object active.
    EXPECT_TRUE(focus->gameObject().activeSelf());
}

TEST_F(CameraFocusTest, EndBlendIsSetATenthOfASecondBeforeTheReleaseAndDelaysAddUp) {
    // Distinct delays keep the steps apart, and a Cut end blend after a Linear start makes the
    // moment of the change visible in the brain's default blend.
    Open(R"(, "FocusTimer": 1, "StartDelay": 0.5, "StartEventDelay": 0.25, "EndEventDelay": 0.5,
              "BlendModeStart": { "style": "Linear", "seconds": 1 }, "BlendModeEnd": { "style": "Cut", "seconds": 0 })");
    const double t0 = Now();
    focus->Focus();
    const double live = RunUntil([&] { return ShotLive(); });
    EXPECT_NEAR(live - t0, 0.5, 1.5 * kFrame);
    EXPECT_EQ(brain->defaultBlend, engine::BlendDefinition(engine::BlendStyle::Linear, 1));
    const double started = RunUntil([&] { return startFrame >= 0; });
    EXPECT_NEAR(started - live, 0.25, 1.5 * kFrame);
    const double endBlend = RunUntil([&] { return brain->defaultBlend.style == int(engine::BlendStyle::Cut); });
    EXPECT_NEAR(endBlend - started, 1, 1.5 * kFrame);
    // The end blend has to be in place while the shot is still live, so that the release finds it
    // already set.
    EXPECT_TRUE(ShotLive());
    const double released = RunUntil([&] { return !ShotLive(); });
    EXPECT_NEAR(released - endBlend, 0.1, 1.5 * kFrame);
    // The steps add up to 0.5 + 0.25 + 1 + 0.1 + 0.5 = 2.35 s from Focus to the end event.
    const double ended = RunUntil([&] { return endFrame >= 0; });
    EXPECT_NEAR(ended - released, 0.5, 1.5 * kFrame);
    EXPECT_FALSE(Focused());
}

TEST_F(CameraFocusTest, PausedGameHoldsTheShotWhereItIs) {
    Open();
    // Time is frozen before the shot starts, so the whole hold still lies ahead when the scale
    // returns to 1.
    world.time().SetTimeScale(0);
    focus->Focus();
    Frames(2);  // the 0 s waits still pass, a frame each
    ASSERT_TRUE(ShotLive());
    EXPECT_GE(startFrame, 0);
    Frames(600);  // 10 s of real time
    EXPECT_TRUE(ShotLive());
    EXPECT_EQ(endFrame, -1);
    EXPECT_TRUE(Focused());

    world.time().SetTimeScale(1);
    RunUntil([&] { return endFrame >= 0; });
    EXPECT_FALSE(ShotLive());
}

TEST_F(CameraFocusTest, ManualShotStaysLiveUntilFocusEndWhichHonoursDisableAtEndAndOnControls) {
    Open(R"(, "EndManually": true, "OnControls": false, "EndEventDelay": 0.2)");
    focus->Focus();
    // Two frames cover the waits of 0 s, then 480 frames make 8 s, well past the default hold of 5
    // s.
    Frames(2 + 60 * 8);
    EXPECT_TRUE(ShotLive());
    EXPECT_EQ(endFrame, -1);
    EXPECT_TRUE(Focused());

    focus->FocusEnd();
    EXPECT_FALSE(ShotLive());  // released at once
    EXPECT_EQ(shot->priority, 0);
    // FocusEnd releases the camera within the call, but the object stays active until the end
    // event, here 0.2 s later.
    EXPECT_TRUE(focus->gameObject().activeSelf());
    RunUntil([&] { return endFrame >= 0; });
    // OnControls false: the end leaves the player without control.
    EXPECT_TRUE(Focused());
    EXPECT_FALSE(focus->gameObject().activeSelf());  // DisableAtEnd (default true)
}

TEST_F(CameraFocusTest, FocusEndOfAShotThatIsNotLiveStillFiresItsEndAndSetsControl) {
    Open(R"(, "OffControls": false, "DisableAtEnd": false)");
    Get<UIManager>("UIManager")->Focus(true);  // someone else took control away
    // Focus was never called, so this end has no live shot to release; it must still fire its
    // event and hand control back.
    focus->FocusEnd();
    Frames(1);
    EXPECT_GE(endFrame, 0);
    EXPECT_FALSE(Focused());
    EXPECT_TRUE(focus->gameObject().activeSelf());

    // OffControls false: the start gives control and the HUD back, whatever held them.
    Get<UIManager>("UIManager")->Focus(true);
    // Control was taken away again just above; otherwise the check after the start would pass
    // whatever Focus did.
    focus->Focus();
    Frames(1);
    EXPECT_TRUE(ShotLive());
    EXPECT_FALSE(Focused());
}

TEST_F(CameraFocusTest, BlendControllerCopiesItsBlendWholeAndDropsABlendInProgress) {
    Open();
    auto* controller = Get<MainCameraBlendController>("Blend");
    EXPECT_EQ(controller->Blend, engine::BlendDefinition(engine::BlendStyle::HardIn, 0.5f));
    // Style and curve are moved off the defaults, so a copy that left them behind would not match.
    controller->Blend.style = int(engine::BlendStyle::Custom);
    controller->Blend.customCurve = engine::AnimationCurve{{0, 0}, {0.5f, 0.9f}, {1, 1}};
    focus->Focus();
    Frames(1);
    // A blend must be running here, or finding none after setCamera would prove nothing.
    ASSERT_TRUE(brain->isBlending());

    controller->setCamera();
    EXPECT_EQ(brain->defaultBlend, controller->Blend);
    // No frame runs after the call, so setCamera itself must have dropped the blend, and it must
    // leave the brain enabled.
    EXPECT_FALSE(brain->isBlending());
    EXPECT_TRUE(brain->enabled());
}

}  // namespace
}  // namespace game

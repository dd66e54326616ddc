// The safe and its dial: the default combination opened step by step with the count line and the
// step texts, a wrong move starting over, combinations that can never open (and the scene
// check that reports them), and the press at the safe that starts the close-up.
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "game/interaction/locker_combination.h"
#include "game/interaction/safe_locker.h"
#include "props_room.h"

namespace game {
namespace {

using testing::Prop;

const char* kSafe = R"(
    { "name": "Lock", "components": [ { "type": "LockerCombination",
        "feedbackText": { "ref": "HUD/Locker/Feedback" }, "PressCount": { "ref": "HUD/Locker/Count" },
        "LockerObject": { "ref": "Safe/Dial" }, "LockerDoor": { "ref": "Safe/Door" } } ] },
    { "name": "SafeShot", "components": [ { "type": "CameraFocus", "VirtualCameraFocus": { "ref": "SafeShot/Cam" },
        "EndManually": true, "DisableAtEnd": false,
        "On_VirtualCameraFocus_Start": [ { "target": { "ref": "UIManager" }, "component": "UIManager", "op": "Initialize" } ] } ],
      "children": [ { "name": "Cam", "transform": { "position": [0, 0, 1.2] }, "components": [ { "type": "VirtualCamera" } ] } ] })";

std::string SafeProp() {
    return Prop("Safe", 2, R"({ "type": "SafeLocker", "canInteract": true, "CamFocus": { "ref": "SafeShot" } })", 0.6f, 0,
                R"({ "name": "Door", "transform": { "position": [0, 0, -0.3] } },
                   { "name": "Dial", "transform": { "position": [0.1, 0, -0.35] } })");
}

class SafeTest : public testing::PropsRoom {
protected:
    void SetUp() override {
        Open(SafeProp() + "," + kSafe);
        lock = Get<LockerCombination>("Lock");
    }
    // One press of a rotate button, then a few frames so its click sound ends before the next.
    void Left() {
        lock->RotateLeft();
        Frames(4);
    }
    void Right() {
        lock->RotateRight();
        Frames(4);
    }
    // Presses the rotate buttons for one entry of the combination (its sign gives the side).
    void Enter(int entry) {
        for (int i = 0; i < std::abs(entry); ++i) entry < 0 ? Left() : Right();
    }
    // The dial's turn about its own z axis from rest, in notches (+ right, - left).
    float DialNotches() {
        const engine::Quat q = Find("Safe/Dial")->transform().localRotation();
        const float angle = 2 * std::atan2(q.z, q.w) * engine::math::kRad2Deg;
        EXPECT_NEAR(std::abs(q.x) + std::abs(q.y), 0, 1e-5f);
        return angle / LockerCombination::kNotchDegrees;
    }
    std::string Feedback() { return TextOf("HUD/Locker/Feedback"); }
    std::string Count() { return TextOf("HUD/Locker/Count"); }
    bool Wrong() {
        return lock->currentStep == 0 && lock->currentPressCount == 0 && Count().empty() &&
               Active("HUD/Locker/Feedback") && Feedback() == "Wrong move! Try again." && std::abs(DialNotches()) < 1e-3f;
    }

    LockerCombination* lock = nullptr;
};

TEST_F(SafeTest, DefaultCombinationOpensAfterLeftThenRightThenLeftPresses) {
    const std::vector<int> steps = lock->combination;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_LT(steps[0], 0);
    EXPECT_GT(steps[1], 0);
    EXPECT_LT(steps[2], 0);
    Press();  // at the safe: the close-up
    Seconds(1.1);
    ASSERT_TRUE(Active("HUD/Locker"));
    ASSERT_TRUE(Active("SafeShot/Cam"));

    int notches = 0;
    for (size_t s = 0; s < steps.size(); ++s) {
        const int entry = steps[s];
        for (int i = 1; i <= std::abs(entry); ++i) {
            entry < 0 ? Left() : Right();
            notches += entry < 0 ? -1 : 1;
            EXPECT_NEAR(DialNotches(), float(notches), 1e-3f);
            if (i < std::abs(entry)) {
                EXPECT_EQ(Count(), entry < 0 ? "Left =" + std::to_string(-i) : "Right =" + std::to_string(i));
                EXPECT_FALSE(Active("HUD/Locker/Feedback"));
            }
        }
        if (s + 1 < steps.size()) {
            EXPECT_EQ(lock->currentStep, int(s) + 1);
            EXPECT_EQ(lock->currentPressCount, 0);
            EXPECT_TRUE(Active("HUD/Locker/Feedback"));
            EXPECT_EQ(Feedback(), "Step " + std::to_string(s + 1) + " complete. Next step!");
            // The count line keeps the step's last count until the next press.
            EXPECT_EQ(Count(), entry < 0 ? "Left =" + std::to_string(entry) : "Right =" + std::to_string(entry));
        }
    }

    // Open: count line hidden, close-up over, panel closed, the door swinging, the safe done.
    EXPECT_EQ(lock->currentStep, 3);
    EXPECT_FALSE(Active("HUD/Locker/Count"));
    EXPECT_EQ(Feedback(), "Locker Unlocked!");
    EXPECT_FALSE(Active("HUD/Locker/Feedback"));
    EXPECT_FALSE(Active("HUD/Locker"));
    EXPECT_FALSE(Active("SafeShot/Cam"));
    EXPECT_FALSE(Get<SafeLocker>("Safe")->canInteract);
    EXPECT_FALSE(Get<engine::BoxCollider>("Safe")->enabled());
    EXPECT_EQ(Sounds("SafeOpen"), 1);
    EXPECT_EQ(Sounds("SafeLockerOpen"), std::abs(steps[0]) + steps[1] + std::abs(steps[2]));
    EXPECT_EQ(Sounds("WrongStepSafe"), 0);
    Seconds(0.5);
    const float halfWay = engine::math::DeltaAngle(0, Find("Safe/Door")->transform().eulerAngles().y);
    EXPECT_LT(halfWay, -10);
    EXPECT_GT(halfWay, -85);
    Seconds(0.55);
    EXPECT_NEAR(engine::math::DeltaAngle(0, Find("Safe/Door")->transform().eulerAngles().y), -90, 1e-2f);
    EXPECT_TRUE(Cleared());
}

TEST_F(SafeTest, WrongMoveStartsOverFromAnyStep) {
    Right();  // the first step turns left
    EXPECT_TRUE(Wrong());
    EXPECT_EQ(Sounds("WrongStepSafe"), 1);
    EXPECT_EQ(Logs("Wrong move! Try again."), 1);

    Enter(lock->combination[0]);
    Right();
    Right();
    EXPECT_EQ(Count(), "Right =2");
    Left();  // the second step turns right
    EXPECT_TRUE(Wrong());
    EXPECT_EQ(Sounds("WrongStepSafe"), 2);

    // From the start again, the right presses open it.
    for (int entry : lock->combination) Enter(entry);
    EXPECT_FALSE(Get<SafeLocker>("Safe")->canInteract);
    // Past the last step every press is a wrong move (the safe is out of reach by then).
    Left();
    EXPECT_EQ(lock->currentStep, 0);
    EXPECT_EQ(Sounds("WrongStepSafe"), 3);
}

TEST_F(SafeTest, EmptyCombinationOrAZeroStepCanNeverBeCompleted) {
    const std::vector<std::vector<int>> never = {{}, {0}, {-1, 0, 2}};
    int wrong = 0;
    for (const auto& combination : never) {
        SCOPED_TRACE(::testing::PrintToString(combination));
        lock->combination = combination;
        for (bool left : {true, false}) {
            lock->ResetLocker();
            // The steps before the 0 one go as usual.
            for (int entry : combination) {
                if (entry == 0) break;
                Enter(entry);
            }
            left ? Left() : Right();
            EXPECT_TRUE(Wrong());
            EXPECT_EQ(Sounds("WrongStepSafe"), ++wrong);
        }
    }
    EXPECT_TRUE(Get<SafeLocker>("Safe")->canInteract);
    EXPECT_EQ(Sounds("SafeOpen"), 0);
}

TEST_F(SafeTest, PressAtTheSafeDimsALitLighterAndShowsThePanelASecondLaterEvenPaused) {
    engine::GameObject* flame = Find("Player/Camera/Hold/Flame");
    flame->SetActive(true);
    ASSERT_TRUE(Offered());
    Press();
    EXPECT_FALSE(ActionButton().activeSelf());
    EXPECT_EQ(lock->CamFocus.get(), Get<CameraFocus>("SafeShot"));
    EXPECT_FLOAT_EQ(flame->GetComponent<engine::Light>()->intensity, SafeLocker::kDimmedLighter);
    world.time().SetTimeScale(0);
    Frames(1);
    EXPECT_TRUE(Active("SafeShot/Cam"));  // 0 s waits pass while paused
    Seconds(0.9);
    EXPECT_FALSE(Active("HUD/Locker"));
    Seconds(0.15);
    EXPECT_TRUE(Active("HUD/Locker"));
    world.time().SetTimeScale(1);

    // Leaving the close-up keeps the puzzle where it was; the next press at the safe goes on.
    Left();
    lock->EndFocus();
    EXPECT_FALSE(Active("HUD/Locker"));
    EXPECT_FALSE(Active("SafeShot/Cam"));
    Frames(2);
    ASSERT_TRUE(Offered());
    Press();
    Seconds(1.1);
    EXPECT_TRUE(Active("HUD/Locker"));
    Left();
    EXPECT_EQ(Count(), "Left =-2");
}

TEST(LockerCombinationCheck, CombinationsThatCanNeverOpenAreReported) {
    engine::World world(testing::GameTypes(), 1);
    const auto errors = testing::CheckSceneText(world, R"({ "scene": "S", "objects": [
        { "name": "Default", "components": [ { "type": "LockerCombination" } ] },
        { "name": "Fine", "components": [ { "type": "LockerCombination", "combination": [5] } ] },
        { "name": "Empty", "components": [ { "type": "LockerCombination", "combination": [] } ] },
        { "name": "Safe", "children": [
          { "name": "Zero", "components": [ { "type": "LockerCombination", "combination": [-2, 0, 3, 0] } ] } ] } ] })",
                                                "safe.json");
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("safe.json: Empty: LockerCombination.combination is empty;", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("safe.json: Safe/Zero: LockerCombination.combination[1] is 0;", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("safe.json: Safe/Zero: LockerCombination.combination[3] is 0;", 0), 0u) << errors[2];
}

}  // namespace
}  // namespace game

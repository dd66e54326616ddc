#include "engine/anim/tween_animation.h"

#include "anim_fixture.h"

using namespace animtest;

namespace {

struct TweenAnimationTest : AnimWorld {};

// Two objects share the id AcquiredShow, and AcquiredBg holds a second animation with another id,
// so a restart that reaches too far shows up as a changed position or scale. AutoPlay is off
// throughout, which leaves every start to the test.
const char* kPanels = R"([
  {"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
  {"name": "AcquiredBg", "components": [
     {"type": "TweenAnimation", "id": "AcquiredShow", "animation": "LocalMove", "from": [0, 0, 0], "to": [0, 8, 0],
      "duration": 1, "ease": "Linear", "autoPlay": false,
      "onStart": [{"target": {"ref": "probe"}, "component": "Probe", "op": "Hit", "arg": "show start"}],
      "onComplete": [{"target": {"ref": "probe"}, "component": "Probe", "op": "Hit", "arg": "show done"}]},
     {"type": "TweenAnimation", "id": "AcquiredOff", "animation": "Scale", "to": 0, "duration": 1, "autoPlay": false}]},
  {"name": "Other", "components": [
     {"type": "TweenAnimation", "id": "AcquiredShow", "animation": "LocalMove", "to": [5, 0, 0], "autoPlay": false}]}
])";

}  // namespace

TEST_F(TweenAnimationTest, RestartByIdRestartsOnlyThatIdOnThatObject) {
    Load(kPanels);
    GameObject& bg = Find("AcquiredBg");
    GameObject& other = Find("Other");
    auto& probe = *Find("Probe").GetComponent<Probe>();
    Frames(2);
    EXPECT_EQ(bg.transform().localPosition(), Vec3(0));  // nothing plays on its own

    Call(*bg.GetComponent<TweenAnimation>(), "RestartById", std::string("AcquiredShow"));
    Frames(2);
    // Two frames are 0.5 s of 1 s, half of the way to 8.
    EXPECT_EQ(bg.transform().localPosition(), Vec3(0, 4, 0));
    EXPECT_EQ(bg.transform().localScale(), Vec3(1));            // the other id did not play
    EXPECT_EQ(other.transform().localPosition(), Vec3(0));     // nor the same id elsewhere
    EXPECT_EQ(probe.calls, std::vector<std::string>{"show start"});

    // A restart mid-way goes back to the start and fires onStart again.
    EXPECT_EQ(TweenAnimation::RestartOn(bg, "AcquiredShow"), 1);
    // The start value is written by the restart itself, before any frame runs.
    EXPECT_EQ(bg.transform().localPosition(), Vec3(0));
    Frames(4);
    EXPECT_EQ(bg.transform().localPosition(), Vec3(0, 8, 0));
    // The first run was cut off half way, so it adds a start but no completion.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"show start", "show start", "show done"}));

    // Completed animations can be restarted again and again.
    Call(*bg.GetComponent<TweenAnimation>(), "RestartById", std::string("AcquiredShow"));
    Frames(1);
    EXPECT_EQ(bg.transform().localPosition(), Vec3(0, 2, 0));
}

TEST_F(TweenAnimationTest, AutoPlayOnEnableAndPauseFadeThroughAnAlphaField) {
    Load(R"([{"name": "MemoryTellerBg", "components": [
      {"type": "Group"},
      {"type": "TweenAnimation", "id": "MemoryFader", "animation": "Fade", "from": 1, "to": 0, "duration": 1,
       "ease": "Linear"}]}])");
    GameObject& bg = Find("MemoryTellerBg");
    Group& group = *bg.GetComponent<Group>();
    Frames(2);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    Call(*bg.GetComponent<TweenAnimation>(), "PauseById", std::string("MemoryFader"));
    // These frames pass while the animation is paused and must not count towards its progress.
    Frames(2);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    Call(*bg.GetComponent<TweenAnimation>(), "Play");
    Frames(1);
    // Play goes on from 0.5. Starting over would give 0.75 here.
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    bg.SetActive(false);
    bg.SetActive(true);  // enabled again: plays from its start
    // Enabling writes the "from" value at once, so the object does not show its old alpha until
    // the next frame.
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group.alpha, 0.75f);
}

TEST_F(TweenAnimationTest, DestroyingTheObjectEndsItsAnimationsSilently) {
    Load(R"([{"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
      {"name": "Door", "components": [{"type": "TweenAnimation", "id": "KnockDoor", "animation": "LocalRotate",
        "to": [0, 10, 0], "duration": 0.5, "loops": -1, "loopType": "Yoyo",
        "onComplete": [{"target": {"ref": "probe"}, "component": "Probe", "op": "Hit", "arg": "done"}]}]}])");
    GameObject& door = Find("Door");
    // 0.75 s is past the first 0.5 s pass, so the animation is on its way back when the door is
    // destroyed. With endless loops it would never finish on its own.
    Frames(3);
    world.Destroy(door);
    Frames(3);
    // The probe is a separate object and outlives the door, so its list can still be read. Being
    // destroyed does not count as completing.
    EXPECT_TRUE(Find("Probe").GetComponent<Probe>()->calls.empty());
    EXPECT_EQ(world.get<Tweens>().activeCount(), 0);
}

TEST_F(TweenAnimationTest, BadFieldValuesAreReportedWithTheirPath) {
    // All four bad values sit in one component and come out of a single load. For "to" both forms
    // are valid, a single number as in the Scale animation above or an array of 3.
    const std::string errors = Errors(R"([{"name": "A", "components": [
      {"type": "TweenAnimation", "animation": "Spin", "ease": "OutQuadd", "to": "far", "loopType": "PingPong"}]}])");
    EXPECT_NE(errors.find("/objects/0/components/0/animation"), std::string::npos) << errors;
    EXPECT_NE(errors.find("unknown Ease member \"OutQuadd\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("/objects/0/components/0/to: expected a number or an array of 3 numbers"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("/objects/0/components/0/loopType"), std::string::npos) << errors;
}

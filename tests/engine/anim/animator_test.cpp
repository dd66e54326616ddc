/*
 * Runs Animator components built from controller JSON through frames of 0.25 s and checks which
 * state plays, how far it has run and what it calls. LoadAnimator puts a controller into a small
 * scene beside a Probe object, so event calls wired to the id "probe" end up in the list that
 * Calls returns. Parameters change at once, but the transitions that depend on them are taken in
 * the frames that follow, so the number of frames between two checks is part of what is tested.
 * Faulty controllers go through Errors instead, which returns the load messages as one text.
 */
#include "engine/anim/animator.h"

#include "anim_fixture.h"

using namespace animtest;

namespace {

struct AnimatorTest : AnimWorld {
    // The controller text is pasted into the scene as a JSON value, so it must be one complete
    // object. The Probe object is there even when the controller has no events.
    Animator& LoadAnimator(const std::string& controller) {
        Load(R"([{"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
                 {"name": "Vessa", "components": [{"type": "Animator", "controller": )" + controller + "}]}]");
        return *Find("Vessa").GetComponent<Animator>();
    }
    std::vector<std::string>& Calls() { return Find("Probe").GetComponent<Probe>()->calls; }
};

// A state is either a bare name or an object with more settings. Speed starts at 1, which keeps
// the transition from Any off until a test lowers it below 0.
const char* kVessa = R"({
  "defaultState": "IdleAttack",
  "states": [{"name": "IdleAttack", "loop": true}, {"name": "Walk", "loop": true}, {"name": "Attack", "length": 0.5},
             "Dead"],
  "parameters": [{"name": "Kill", "type": "Trigger"}, {"name": "Detect", "type": "Bool"},
                 {"name": "Killing", "type": "Bool", "default": false}, {"name": "Speed", "type": "Float", "default": 1}],
  "transitions": [{"from": "IdleAttack", "to": "Walk", "bool": "Detect", "value": true},
                  {"from": "Walk", "to": "Attack", "trigger": "Kill", "duration": 0.5},
                  {"from": "Attack", "to": "Walk", "exitTime": 1},
                  {"from": "Any", "to": "Dead", "float": "Speed", "less": 0}]
})";

}  // namespace

TEST_F(AnimatorTest, TransitionsFollowBoolsAndConsumeTriggers) {
    Animator& a = LoadAnimator(kVessa);
    EXPECT_EQ(a.currentState(), "IdleAttack");
    a.SetTrigger("Kill");  // no transition from IdleAttack uses it: it stays set
    Frames(2);
    EXPECT_TRUE(a.IsInState("IdleAttack"));
    EXPECT_TRUE(a.GetTrigger("Kill"));

    a.SetBool("Detect", true);
    // Kill is still pending, so Walk's own transition could apply as soon as Walk is entered. The
    // frame still ends in Walk: one frame takes one transition, and Attack has to wait for the
    // next.
    Frames(1);
    EXPECT_TRUE(a.IsInState("Walk"));
    Frames(1);  // the pending trigger now takes Walk -> Attack, with a cross-fade
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_TRUE(a.isInTransition());
    EXPECT_EQ(a.previousState(), "Walk");
    // Taking the transition uses the trigger up. If it stayed set, Walk would go to Attack again
    // right after Attack had returned to it.
    EXPECT_FALSE(a.GetTrigger("Kill"));
    EXPECT_FALSE(a.GetBool("Killing"));
    Frames(1);
    EXPECT_TRUE(a.IsInState("Attack"));
    Frames(1);  // its 0.5 s have run: the exit-time transition goes back
    EXPECT_TRUE(a.IsInState("Walk"));

    a.SetFloat("Speed", -1);
    Frames(1);
    EXPECT_TRUE(a.IsInState("Dead"));
    Frames(2);  // a transition from Any does not restart the state it leads to
    // Two frames are 0.5 s, half of the 1 s that a state without a length lasts. Speed is still
    // -1, so a restart in each frame would hold this at 0.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);

    // Unknown names are refused with a warning; nothing changes.
    a.SetBool("Nope", true);
    a.Play("Flying");
    EXPECT_TRUE(world.log().Contains("no parameter \"Nope\"", "warning"));
    EXPECT_TRUE(world.log().Contains("no state \"Flying\"", "warning"));
    EXPECT_TRUE(a.IsInState("Dead"));

    // The registered operations reach the same calls.
    Call(a, "Play", std::string("Walk"));
    Call(a, "SetBoolTrue", std::string("Killing"));
    // Checked before another frame runs, because Speed is still below 0 and the transition from
    // Any would lead back to Dead.
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_TRUE(a.GetBool("Killing"));
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeReadsAsTheTargetAtOnce) {
    Animator& a = LoadAnimator(R"({"states": ["idle", "Talk"]})");
    EXPECT_EQ(a.currentState(), "idle");
    a.CrossFadeInFixedTime("Talk", 0.5f);
    EXPECT_EQ(a.currentState(), "Talk");
    EXPECT_EQ(a.blendWeight(), 0.0f);
    Frames(1);
    // One frame is 0.25 s of a 0.5 s fade, so the weight is 0.25 / 0.5 = 0.5.
    EXPECT_FLOAT_EQ(a.blendWeight(), 0.5f);
    world.time().SetTimeScale(0);  // game time: the blend waits
    Frames(2);
    EXPECT_FLOAT_EQ(a.blendWeight(), 0.5f);
    world.time().SetTimeScale(1);
    Frames(1);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_EQ(a.blendWeight(), 1.0f);

    // Cross-fading to the state that plays restarts it.
    Frames(2);
    // Talk ran 0.25 s before the freeze, 0.25 s after it and 0.5 s here, 1 s in all. The two
    // frozen frames add nothing.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
    a.CrossFadeInFixedTime("Talk", 0.2f);
    EXPECT_EQ(a.normalizedTime(), 0.0f);
    EXPECT_EQ(a.previousState(), "Talk");
}

TEST_F(AnimatorTest, EventsFireAtNormalizedTimesAndStatesMoveOnWhenTheyEnd) {
    Animator& a = LoadAnimator(R"({
      "states": ["Closed", {"name": "Open", "length": 1, "next": "Opened"}, {"name": "Opened", "loop": true, "length": 0.5}],
      "events": [
        {"state": "Open", "time": 0, "calls": [{"target": {"ref": "probe"}, "component": "Probe", "op": "Hit", "arg": "begin"}]},
        {"state": "Open", "time": 0.5, "calls": [{"target": {"ref": "probe"}, "component": "Probe", "op": "Hit", "arg": "half"}]},
        {"state": "Opened", "time": 1, "calls": [{"target": {"ref": "probe"}, "component": "Probe", "op": "Hit", "arg": "loop"}]}]
    })");
    Frames(2);
    EXPECT_TRUE(Calls().empty());
    a.Play("Open");
    Frames(1);
    // The first frame covers 0 to 0.25 s, so an event at time 0 is not skipped although the state
    // starts exactly on it.
    EXPECT_EQ(Calls(), std::vector<std::string>{"begin"});
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"begin", "half"}));
    // These frames bring Open to its full 1 s, where "next" switches to Opened. No time is left
    // over, so the loop below counts from 0.
    Frames(2);
    EXPECT_TRUE(a.IsInState("Opened"));
    Frames(4);  // 1 s of a 0.5 s loop: its end-of-pass event fires twice
    EXPECT_EQ(Calls(), (std::vector<std::string>{"begin", "half", "loop", "loop"}));
    a.Play("Opened");  // already playing: goes on
    // The time of a looping state counts passes and does not wrap: 1 s / 0.5 s = 2. A restart
    // would have put it back to 0.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 2.0f);
}

TEST_F(AnimatorTest, ControllerMistakesAreReportedWithTheirPath) {
    const std::string errors = Errors(R"([{"name": "A", "components": [{"type": "Animator", "controller": {
      "defaultState": "Idel",
      "states": ["Idle", {"name": "Walk", "lenght": 2}, "Idle"],
      "parameters": [{"name": "Detect", "type": "Boolean"}, {"name": "Kill", "type": "Trigger"}],
      "transitions": [{"from": "Idle", "to": "Wlak", "trigger": "Kill"},
                      {"from": "Idle", "to": "Walk", "bool": "Kill"},
                      {"from": "Walk", "to": "Idle"}],
      "events": [{"state": "Run", "time": 2}]}}]}])");
    const char* expected[] = {
        "controller/defaultState: no state \"Idel\"",
        "controller/states/1/lenght: unknown key \"lenght\"",
        "controller/states/2: state \"Idle\" is declared twice",
        "controller/parameters/0/type: unknown parameter type \"Boolean\"",
        "controller/transitions/0/to: no state \"Wlak\"",
        "controller/transitions/1/bool: parameter \"Kill\" is a Trigger, not a Bool",
        "controller/transitions/2: a transition needs a condition",
        "controller/events/0/state: no state \"Run\"",
        "controller/events/0/time: an event's time is a normalized time",
    };
    // Each message is looked up on its own, so their order does not matter, but a loader that
    // stopped at the first mistake would fail here.
    for (const char* e : expected) EXPECT_NE(errors.find(e), std::string::npos) << e << "\n" << errors;
}

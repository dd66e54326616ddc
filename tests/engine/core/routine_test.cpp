// Timed routines: when they resume, what ends them, nesting.
#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

// Notes the frame in which each step ran.
Routine Frames(World& w, std::vector<int>& out) {
    // This runs inside StartRoutine, before the first suspension. The parameters are references,
    // so the world and the vector must outlive the routine.
    out.push_back(w.frameCount());
    co_await Wait::Seconds(0);
    out.push_back(w.frameCount());
    co_await Wait::NextFrame();
    out.push_back(w.frameCount());
}

Routine Forever(int& ticks) {
    // Has no end of its own, so a count that stops rising shows that something outside ended the
    // routine.
    for (;;) {
        ++ticks;
        co_await Wait::NextFrame();
    }
}

Routine AfterGame(double s, bool& done) {
    co_await Wait::Seconds(s);
    done = true;
}
Routine AfterReal(double s, bool& done) {
    co_await Wait::Realtime(s);
    done = true;
}

// Counts destructions of routine frames, so leaks and double frees show.
struct Sentinel {
    // Refers to a counter outside the coroutine frame, because the frame is gone by the time the
    // count is read.
    int& n;
    ~Sentinel() { ++n; }
};

Routine Inner(std::vector<std::string>& out, int& freed, bool wait) {
    Sentinel s{freed};
    out.push_back("inner begin");
    // Without the wait the routine finishes in its first step and never suspends, which exercises
    // the other path back to the outer routine.
    if (wait) co_await Wait::NextFrame();
    out.push_back("inner end");
}
Routine Outer(std::vector<std::string>& out, int& freed, bool wait) {
    Sentinel s{freed};
    out.push_back("outer begin");
    // Awaiting a routine runs it at once and suspends the outer one until the inner one has ended.
    co_await Inner(out, freed, wait);
    out.push_back("outer after");
    co_await Wait::NextFrame();
    out.push_back("outer end");
}

// Puts the host one level below a parent, so a test can also switch it off through its parent.
class Routines : public CoreTest {
protected:
    Routines() {
        Load(R"({"objects": [{"name": "P", "children": [{"name": "H", "components": [{"type": "Host"}]}]}]})");
        host = &Comp<Host>("P/H");
    }
    Host* host = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideStartRoutineAndAZeroWaitResumesNextFrame) {
    std::vector<int> frames;
    host->onUpdate = [&](Host& h) {
        // onUpdate runs on each update, so the guard makes sure the routine is started just once,
        // in the second.
        if (h.updates == 2) {
            h.StartRoutine(Frames(h.world(), frames));
            EXPECT_THAT(frames, ElementsAre(2));
        }
    };
    world.Run(5);
    // Started in frame 2; the zero wait still gives up the rest of that frame and resumes in 3,
    // and NextFrame then leads to 4.
    EXPECT_THAT(frames, ElementsAre(2, 3, 4));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsDoNot) {
    bool game = false, real = false, invoked = false;
    host->StartRoutine(AfterGame(0.1, game));
    host->StartRoutine(AfterReal(0.1, real));
    host->Invoke([&] { invoked = true; }, 0.1f);
    // The default step is 1/60 s, so five frames make about 0.083 s, short of the 0.1 s all three
    // wait for.
    world.Run(5);
    EXPECT_FALSE(game || real || invoked);
    world.time().SetTimeScale(0);
    // Thirty more frames add half a second of real time, while game time stays at 0.083 s.
    world.Run(30);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game || invoked);
    world.time().SetTimeScale(1);
    world.Run(1);  // game time 6 frames = 0.1 s
    EXPECT_TRUE(game && invoked);
}

TEST_F(Routines, SecondsWaitResumesInTheFirstFrameThatReachesIt) {
    bool done = false;
    host->StartRoutine(AfterGame(0.05, done));
    // Two frames of 0.02 s reach 0.04 s, short of 0.05. The third reaches 0.06 and resumes the
    // routine, as waits end on frame boundaries and not at the exact time.
    world.Run(2, 0.02f);
    EXPECT_FALSE(done);
    world.Run(1, 0.02f);
    EXPECT_TRUE(done);
}

// One way of interfering with a running routine. continues says whether the routine survives the
// act.
struct EndCase {
    const char* name;
    std::function<void(World&, Host&, RoutineHandle)> act;
    bool continues;
    int extraSteps = 0;  // steps run after the act before the routine ends
};

TEST_F(Routines, WhatEndsARoutine) {
    // Disabling the component is the one act here that leaves the routine running; what matters
    // otherwise is whether the object is active and its owner exists. Reactivating the object does
    // not bring an ended routine back.
    const EndCase cases[] = {
        {"disable the component", [](World&, Host& h, RoutineHandle) { h.SetEnabled(false); }, true},
        {"deactivate the object", [](World&, Host& h, RoutineHandle) { h.gameObject().SetActive(false); }, false},
        {"deactivate, reactivate",
         [](World&, Host& h, RoutineHandle) {
             h.gameObject().SetActive(false);
             h.gameObject().SetActive(true);
         },
         false},
        {"deactivate the parent",
         [](World&, Host& h, RoutineHandle) { h.gameObject().parent()->SetActive(false); }, false},
        {"destroy the component", [](World& w, Host& h, RoutineHandle) { w.DestroyImmediate(&h); }, false},
        // The deferred destroy lets this frame's resumption run first.
        {"destroy the object at frame end", [](World& w, Host& h, RoutineHandle) { w.Destroy(h.gameObject()); }, false, 1},
        {"StopAllRoutines", [](World&, Host& h, RoutineHandle) { h.StopAllRoutines(); }, false},
        {"StopRoutine", [](World&, Host& h, RoutineHandle r) { h.StopRoutine(r); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypeRegistry t;
        RegisterTestTypes(t);
        // A fresh world per case, since several acts destroy or deactivate the host.
        World w(t);
        ASSERT_TRUE(w.scenes().LoadSceneFromText(
            R"({"objects": [{"name": "P", "children": [{"name": "H", "components": [{"type": "Host"}]}]}]})", "t.json"));
        Host& h = *w.FindPath("P/H")->GetComponent<Host>();
        int ticks = 0, other = 0;
        RoutineHandle r = h.StartRoutine(Forever(ticks));
        ASSERT_TRUE(r);
        w.Run(3);
        // One tick inside StartRoutine and one in each of the three frames.
        EXPECT_EQ(ticks, 4);
        c.act(w, h, r);
        w.Run(3);
        // A surviving routine ticks three more times, 4 + 3 = 7. A stopped one stays at 4, or
        // reaches 5 when the deferred destroy lets one more resumption through.
        EXPECT_EQ(ticks, c.continues ? 7 : 4 + c.extraSteps);
        EXPECT_EQ(w.routineCount(), c.continues ? 1u : 0u);
        // An inactive or destroyed owner cannot start new ones.
        if (!c.continues && w.FindPath("P/H") && w.FindPath("P/H")->activeInHierarchy())
            if (Host* again = w.FindPath("P/H")->GetComponent<Host>()) {
                // Being stopped does not bar the host from new routines: the first step of this
                // one runs at once.
                again->StartRoutine(Forever(other));
                EXPECT_EQ(other, 1);
            }
    }
}

TEST_F(Routines, NestedRoutineContinuesTheOuterOneWhenItEnds) {
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "inner waits" : "inner ends at once");
        std::vector<std::string> out;
        int freed = 0;
        host->StartRoutine(Outer(out, freed, wait));
        // When the inner routine does not wait, control returns to the outer one while
        // StartRoutine is still running, so the outer is already parked at its own NextFrame.
        const std::vector<std::string> first = wait ? std::vector<std::string>{"outer begin", "inner begin"}
                                                    : std::vector<std::string>{"outer begin", "inner begin",
                                                                               "inner end", "outer after"};
        EXPECT_EQ(out, first);
        world.Run(3);
        EXPECT_THAT(out, ElementsAre("outer begin", "inner begin", "inner end", "outer after", "outer end"));
        // One Sentinel in each of the two frames: a lower count means a leak, a higher one a
        // double destruction.
        EXPECT_EQ(freed, 2);
    }
}

TEST_F(Routines, StoppingInsideANestedWaitFreesBothFrames) {
    std::vector<std::string> out;
    int freed = 0;
    host->StartRoutine(Outer(out, freed, true));
    // At this point the outer routine is suspended on the inner one. Stopping must free both right
    // away, hence the check before any frame is run.
    host->StopAllRoutines();
    EXPECT_EQ(freed, 2);
    world.Run(3);
    EXPECT_THAT(out, ElementsAre("outer begin", "inner begin"));
}

Routine UntilFlag(bool& flag, std::vector<int>& frames, World& w) {
    // The predicate captures the flag by reference, so it sees changes the test makes while the
    // routine waits.
    co_await Wait::Until([&flag] { return flag; });
    frames.push_back(w.frameCount());
}
Routine FixedThenFrame(World& w, std::vector<std::string>& out) {
    co_await Wait::FixedStep();
    out.push_back("fixed " + std::to_string(w.frameCount()) + (w.time().inFixedStep() ? " in step" : " outside"));
    co_await Wait::FixedStep();
    out.push_back("fixed " + std::to_string(w.frameCount()));
}

TEST_F(Routines, FixedStepAndUntilWaits) {
    std::vector<std::string> out;
    host->StartRoutine(FixedThenFrame(world, out));
    // With steps of 0.01 s a fixed step falls in every second frame, so the two waits resume in
    // frames 2 and 4, the first while the fixed step is in progress.
    world.Step(0.01f);  // no fixed step yet
    EXPECT_TRUE(out.empty());
    world.Step(0.01f);
    world.Step(0.01f);
    world.Step(0.01f);
    EXPECT_THAT(out, ElementsAre("fixed 2 in step", "fixed 4"));

    bool flag = true;
    std::vector<int> frames;
    host->StartRoutine(UntilFlag(flag, frames, world));
    EXPECT_TRUE(frames.empty());  // checked from the next frame on, even when already true
    // Cleared before the next frame, so a flag that was true only at the start must not count as a
    // hit.
    flag = false;
    world.Run(3);
    EXPECT_TRUE(frames.empty());
    flag = true;
    world.Run(2);
    // Four single steps and three frames make 7, so the first check that finds the flag set again
    // is in frame 8. The routine then ends, and the second frame adds nothing.
    EXPECT_THAT(frames, ElementsAre(8));
}

Routine SwitchOffSelf(Host& h, std::vector<std::string>& out, bool destroy) {
    co_await Wait::NextFrame();
    // Ends the routine's owner while the routine itself is executing. Its coroutine frame must
    // stay alive until the next suspension, because the following line still reads out from it. h
    // is not used again, as it may be destroyed by then.
    if (destroy) h.world().DestroyImmediate(&h.gameObject());
    else h.gameObject().SetActive(false);
    out.push_back("rest of the step");
    co_await Wait::NextFrame();
    out.push_back("never");
}

TEST_F(Routines, ARoutineThatSwitchesOffItsOwnObjectEndsCleanly) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroys its object" : "deactivates its object");
        TypeRegistry t;
        RegisterTestTypes(t);
        World w(t);
        ASSERT_TRUE(w.scenes().LoadSceneFromText(R"({"objects": [{"name": "H", "components": [{"type": "Host"}]}]})",
                                                 "t.json"));
        std::vector<std::string> out;
        w.FindPath("H")->GetComponent<Host>()->StartRoutine(SwitchOffSelf(*w.FindPath("H")->GetComponent<Host>(), out, destroy));
        // The first frame resumes the routine and switches the object off; the others would reach
        // the last line if the routine were still scheduled.
        w.Run(4);
        EXPECT_THAT(out, ElementsAre("rest of the step"));
        EXPECT_EQ(w.routineCount(), 0u);
        // Only the deactivated object can come back, and its routine must not come back with it.
        if (!destroy) {
            w.FindPath("H")->SetActive(true);
            w.Run(2);
            EXPECT_THAT(out, ElementsAre("rest of the step"));
        }
    }
}

TEST_F(Routines, AnInactiveObjectCannotStartOne) {
    int ticks = 0;
    Obj("P").SetActive(false);
    // The host's own object is still active here; its parent makes it inactive in the hierarchy.
    // The returned handle tests false and the body does not run even its first step, so ticks
    // stays 0.
    EXPECT_FALSE(host->StartRoutine(Forever(ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(world.log().Contains("cannot start", "warning"));
}

}  // namespace
}  // namespace coretest

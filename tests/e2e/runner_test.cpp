// Whole-program runs: the headless runner on fixture scenarios, and the scene checker.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/darkhouse/checker.h"
#include "apps/darkhouse/runner.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "tests/engine/core/core_test_support.h"

namespace fs = std::filesystem;

namespace {

// The fixture root is built from the source directory that is compiled in, so the tests find their
// scenes whatever folder they are started from.
const fs::path kFixtures = fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures";

// What one in-process run leaves behind. In these tests code 0 means that all checks passed, 1
// that a check or a step failed while running, and 2 that the scenario or an option was refused
// before the first frame.
struct RunResult {
    int code;
    std::string out;
};

// Runs a scenario inside the test process, with the repository's scenes and assets as defaults.
// keepGoing stays at its default, so a run stops at its first failed check, and no settings file
// is named, so each run has a private settings store and cannot disturb another.
RunResult RunFile(const fs::path& scenario, std::vector<std::string> traces = {}) {
    darkhouse::RunnerOptions opt;
    opt.traces = std::move(traces);
    opt.defaultScenes = fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
    opt.assets = fs::path(DARKHOUSE_SOURCE_DIR) / "assets";
    std::ostringstream out;
    // No separate error stream is passed, so failure lines land in the same text as the normal
    // output. That is why the tests below look for "fail step" in r.out; a caller that passes a
    // fourth argument gets them there instead.
    int code = darkhouse::RunScenario(scenario, opt, out);
    return {code, out.str()};
}

// Runs a scenario written to a private folder (tests run in parallel, and the checker scans the
// fixture folders); "@sample" and "@runner" in the text stand for those fixture folders.
RunResult RunText(std::string text, std::vector<std::string> traces = {}) {
    for (const char* folder : {"sample", "runner"}) {
        const std::string mark = std::string("@") + folder;
        // The search starts from the beginning after each replacement. It ends because the
        // inserted path does not contain the mark: "@sample" becomes ".../fixtures/sample",
        // without the "@". The path goes into the JSON text as it is, so it must hold no character
        // that JSON would need escaped.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), (kFixtures / folder).string());
    }
    coretest::TempDir dir;
    // The name scenario.json is part of the contract with the cases below: fault lines begin with
    // the file name, and the tests search for "scenario.json: " directly before the JSON path. The
    // folder object is a local, so it outlives the run.
    return RunFile(dir.Write("scenario.json", text), std::move(traces));
}

}  // namespace

// Runs a scenario file kept in the fixtures, with the scene trace asked for by the caller. Each
// search starts at the beginning of the output, so the test shows that the load, unload and dump
// lines are there, not in which order; only the first one is tied to a frame.
TEST(Runner, SampleScenarioHandsOverToTheSecondScene) {
    RunResult r = RunFile(kFixtures / "sample" / "handover.scenario.json", {"scene"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("frame 0 scene load First"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene unload First"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene load Second"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dump {"), std::string::npos) << r.out;
}

// Marker is active in the First scene, so asking for false must fail. The message has to carry
// both the wanted and the found value, since that line is what a scenario's author has to work
// from.
TEST(Runner, FailedExpectationSaysWhatWasExpectedAndFoundAndExitsOne) {
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [
        {"expect": {"target": "Marker", "activeSelf": false}}]})");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("expected \"Marker\" activeSelf false, found true"), std::string::npos) << r.out;
}

// The faulty step comes second, behind a valid one, so the refusal shows that the whole list is
// examined before any step is carried out. Steps in JSON paths count from 0, which makes the
// second one /steps/1. Code 2 sets a refused scenario apart from a failed check, which gives 1.
TEST(Runner, MalformedScenarioIsRejectedBeforeRunning) {
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [{"frames": 1}, {"jump": 3}]})");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("/steps/1: unknown step \"jump\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene load"), std::string::npos) << r.out;
}

// The return value is a verdict, not a count: it is 1 although at least four faults are reported.
// They must all come from one pass, so a fault in one object may not end the check of the next,
// nor a fault in one file the check of the other. A file that does not parse has no JSON path to
// name, so its fault is placed by line and column.
TEST(Checker, BrokenSceneIsRejectedWithFilePathAndReason) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "broken", out), 1);
    const std::string s = out.str();
    EXPECT_NE(s.find("broken.json: /objects/0/components/0/type: unknown component type \"NoSuchComponent\""), std::string::npos) << s;
    EXPECT_NE(s.find("broken.json: /objects/1/components/0/noSuchField: unknown field"), std::string::npos) << s;
    EXPECT_NE(s.find("broken.json: /objects/1/components/0/realSeconds: expected a number"), std::string::npos) << s;
    EXPECT_NE(s.find("syntax.json: line 1, column"), std::string::npos) << s;
}

// The counterpart of the test above: a checker that refused everything would pass that one and
// fail here.
TEST(Checker, SampleScenesAreClean) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "sample", out), 0) << out.str();
}

// Every malformed scenario is refused before the first frame with the JSON path of each fault;
// none may end in an exception, an assertion or a run that reports "done" after doing nothing.
TEST(Runner, EveryFaultOfAScenarioIsReportedWithItsPathBeforeAnythingRuns) {
    // steps is the text of a single step, pasted between the brackets of the step list, so each
    // expected path starts with /steps/0. error is matched from its first character but may stop
    // early, which lets a row leave out the tail of a long message.
    struct Case { const char* steps; const char* error; };
    // Two rows may share the same step: {"seconds": 1, "input": {}} has two faults, and each row
    // looks for one of them, so reporting just the first would fail. Several numbers are valid
    // JSON but do not fit their target: 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, and
    // 1e39 is above the largest float, about 3.4e38. Others break a stated range, such as a
    // tolerance of 180 where at most 90 is allowed.
    const Case cases[] = {
        {R"({"frames": "x", "comment": 1})", "/steps/0/frames: expected a count of frames from 0 to 1000000"},
        {R"({"frames": -1})", "/steps/0/frames: expected a count"},
        {R"({"frames": 2, "click": "HUD/X"})", "/steps/0/click: \"click\" does not belong in a frames step"},
        {R"({"call": {"target": "Marker", "component": 5, "op": "SetActive"}})",
         "/steps/0/call/component: expected a component type name, found 5"},
        {R"({"call": {"target": "Marker", "component": "GameObject", "op": 5}})", "/steps/0/call/op: expected an operation name"},
        {R"({"call": {"target": "Marker", "component": "GameObject", "op": "Fly"}})",
         "/steps/0/call/op: unknown operation \"Fly\" on GameObject"},
        {R"({"call": {"target": "Marker", "component": "NoSuch", "op": "X"}})",
         "/steps/0/call/component: unknown component type \"NoSuch\""},
        {R"({"set": {"target": "Loader", "component": "DelayedSceneLoad", "field": 5, "value": 1}})",
         "/steps/0/set/field: expected a field name"},
        {R"({"set": {"target": "Loader", "component": "DelayedSceneLoad", "field": "nope", "value": 1}})",
         "/steps/0/set/field: unknown field \"nope\" of DelayedSceneLoad"},
        {R"({"expect": {"log": 5}})", "/steps/0/expect/log: expected a text, found 5"},
        {R"({"expect": {"target": true, "exists": true}})", "/steps/0/expect/target: expected a PATH text"},
        {R"({"expect": {"target": "Marker", "exists": "yes"}})", "/steps/0/expect/exists: expected true or false"},
        {R"({"expect": {"setting": "X", "absent": "yes"}})", "/steps/0/expect/absent: expected true or false"},
        {R"({"expect": {"setting": "X"}})", "/steps/0/expect: a setting expectation takes one of \"value\", \"min\"/\"max\" or \"absent\""},
        {R"({"expect": {"setting": "X", "value": {"int": 4294967297}}})", "/steps/0/expect/value: expected {\"int\": n}"},
        {R"({"expect": {"target": "Loader", "component": "DelayedSceneLoad", "field": "scene"}})",
         "/steps/0/expect: a field expectation takes either \"value\" or \"min\"/\"max\""},
        {R"({"expect": {"target": "Marker"}})", "/steps/0/expect: unknown expectation \"target\""},
        {R"({"expect": []})", "/steps/0/expect: expected an expectation or a list of them"},
        {R"({"seconds": 1, "input": {}})", "/steps/0/frames: an input step needs \"frames\""},
        {R"({"seconds": 1, "input": {}})", "/steps/0/seconds: \"seconds\" does not belong in an input step"},
        {R"({"input": {"keys": ["Shift"]}, "frames": 1})", "/steps/0/input: keys[0]: unknown key \"Shift\""},
        {R"({"seconds": 1e300})", "/steps/0/seconds: expected seconds from 0 to"},
        {R"({"until": {"log": "x"}, "timeout": 1e300})", "/steps/0/timeout: expected seconds from 0 to"},
        {R"({"until": {"log": "x", "extra": 1}, "timeout": 1})", "/steps/0/until/extra: \"extra\" does not belong"},
        {R"({"place": {"target": "Marker", "position": [0, 1e39, 0]}})", "/steps/0/place/position: expected [x, y, z] of numbers"},
        {R"({"dump": ["Marker", 3]})", "/steps/0/dump/1: expected a PATH text"},
        {R"({"jump": 3})", "/steps/0: unknown step \"jump\""},
        {R"({"walk": {}})", "/steps/0/walk: a walk takes either \"to\": [x, z] or \"path\""},
        {R"({"walk": {"to": [1, 2], "path": [[1, 2]]}})", "/steps/0/walk: a walk takes either"},
        {R"({"walk": {"to": [1, 2, 3]}})", "/steps/0/walk/to: expected a point [x, z] of numbers"},
        {R"({"walk": {"path": []}})", "/steps/0/walk/path: expected a list of points"},
        {R"({"walk": {"path": [[0, 0], [1, "x"]]}})", "/steps/0/walk/path/1: expected a point [x, z]"},
        {R"({"walk": {"to": [1, 2], "radius": 0}})", "/steps/0/walk/radius: expected metres above 0"},
        {R"({"walk": {"to": [1, 2], "sprint": 1}})", "/steps/0/walk/sprint: expected true or false"},
        {R"({"walk": {"to": [1, 2]}, "radius": 1})",
         "/steps/0/radius: \"radius\" does not belong in a walk step (it takes walk, timeout, comment); it goes inside \"walk\""},
        {R"({"walk": {"to": [1, 2]}, "timeout": -1})", "/steps/0/timeout: expected seconds from 0"},
        {R"({"look": {}})", "/steps/0/look/at: a look needs \"at\""},
        {R"({"look": {"at": 3}})", "/steps/0/look/at: expected a PATH text or a point [x, y, z], found 3"},
        {R"({"look": {"at": [1, 2]}})", "/steps/0/look/at: expected [x, y, z]"},
        {R"({"look": {"at": "Marker", "tolerance": 180}})", "/steps/0/look/tolerance: expected degrees above 0, at most 90"},
        {R"({"expect": {"target": "Marker", "position": [1, 2]}})", "/steps/0/expect/position: expected [x, y, z] (null skips an axis)"},
        {R"({"expect": {"target": "Marker", "rotation": [null, null, null]}})",
         "/steps/0/expect/rotation: expected at least one axis that is not null"},
        {R"({"expect": {"target": "Marker", "position": [1, 2, 3], "rotation": [0, 0, 0]}})",
         "/steps/0/expect/rotation: \"rotation\" does not belong in a position expectation"},
        {R"({"expect": {"target": "Marker", "localRotation": [0, 0, 0], "tolerance": -1}})",
         "/steps/0/expect/tolerance: expected a tolerance, a number 0 or more"},
        {R"({"expect": {"target": "Loader", "component": "DelayedSceneLoad", "field": "realSeconds", "value": 1, "min": 0}})",
         "/steps/0/expect: a field expectation takes either \"value\" or \"min\"/\"max\""},
        {R"({"expect": {"target": "Loader", "component": "DelayedSceneLoad", "field": "realSeconds", "min": 2, "max": 1}})",
         "/steps/0/expect/max: \"max\" is below \"min\""},
        {R"({"expect": {"target": "Loader", "component": "DelayedSceneLoad", "field": "realSeconds", "max": 1, "tolerance": 1}})",
         "/steps/0/expect/tolerance: \"tolerance\" goes with \"value\""},
        {R"({"expect": {"setting": "X", "min": "a"}})", "/steps/0/expect/min: expected a number"},
        {R"({"expect": {"setting": "X", "absent": true, "max": 1}})", "/steps/0/expect: a setting expectation takes one of"},
        {R"({"expect": {"log": "x", "count": -1}})", "/steps/0/expect/count: expected a count of log lines, 0 or more"},
        {R"({"expect": {"log": "x", "count": 1, "max": 2}})", "/steps/0/expect: a log expectation takes \"count\" or \"min\"/\"max\", not both"},
        {R"({"expect": {"log": "x", "level": "warn"}})",
         "/steps/0/expect/level: unknown log level \"warn\" (one of log, warning, error, scene, time, url, sound, nav)"},
        {R"({"expect": {"noLog": "", "level": ["error", 3]}})", "/steps/0/expect/level/1: unknown log level 3"},
        {R"({"until": {"target": "Marker", "activeSelf": "yes"}, "timeout": 1})", "/steps/0/until/activeSelf: expected true or false"},
        {R"({"until": {"target": "Marker"}, "timeout": 1})", "/steps/0/until: unknown expectation \"target\""},
        {R"({"setting": "X"})", "/steps/0: a setting step takes either \"value\" or \"delete\": true"},
        {R"({"setting": "X", "delete": false})", "/steps/0/delete: \"delete\" is true when given"},
        {R"({"setting": "X", "value": 3})", "/steps/0/value: expected {\"int\": n}"},
        {R"({"call": {"target": "Marker", "component": "GameObject", "op": "SetActive", "arg": 5}})",
         "/steps/0/call/arg: argument 1 of GameObject.SetActive(bool) is bool, found 5"},
        {R"({"call": {"target": "Marker", "component": "GameObject", "op": "SetActive", "args": [true, false]}})",
         "/steps/0/call/args: GameObject.SetActive takes (bool), given 2 arguments"},
        {R"({"call": {"target": "Marker", "component": "GameObject", "op": "SetActive", "args": true}})",
         "/steps/0/call/args: expected a list of arguments [a, b, ...], found true"},
        {R"({"call": {"target": "Marker", "component": "GameObject", "op": "SetActive", "arg": true, "args": [true]}})",
         "/steps/0/call: a call takes \"arg\" or \"args\", not both"},
        {R"({"call": {"target": "M", "component": "LightManager", "op": "ActiveLights", "args": [1, [2], 3]}})",
         "/steps/0/call/args: LightManager.ActiveLights takes (int, int list) or (int), given 3 arguments"},
        {R"({"call": {"target": "M", "component": "LightManager", "op": "LightBlinking", "args": [1, "fast", 2]}})",
         "/steps/0/call/args: argument 2 of LightManager.LightBlinking(int, float, float) is float, found \"fast\""},
        {R"({"call": {"target": "M", "component": "LightManager", "op": "SetAmbientColor", "args": [[1, 0]]}})",
         "/steps/0/call/args: argument 1 of LightManager.SetAmbientColor(colour) is colour, found [1,0]"},
        {R"(7)", "/steps/0: expected step object"},
    };
    // SCOPED_TRACE adds the step's text to any failure below it; without it a failing row could
    // not be told from its neighbours, as they all share the same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        RunResult r = RunText(std::string(R"({"scenes": "@sample", "start": "First", "steps": [)") + c.steps + "]}");
        EXPECT_EQ(r.code, 2);
        // Including the file name and the colon fixes where the path begins, so a fault reported
        // at a deeper or different place does not match by accident.
        EXPECT_NE(r.out.find(std::string("scenario.json: ") + c.error), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("scene load"), std::string::npos) << r.out;
        // A run that reaches its end prints a "done" line, so its absence shows that the refused
        // scenario was not carried out.
        EXPECT_EQ(r.out.find("done"), std::string::npos) << r.out;
    }
    // Here doc is a complete scenario, because these faults lie outside the step list and the
    // wrapper used above would supply the very keys under test.
    struct TopCase { const char* doc; const char* error; };
    // The document with "steps": {} and no "start" appears twice, since both faults must be
    // reported from one reading. A frameTime of 1e-300 is positive and so would pass a plain check
    // for above zero, yet it lies far below the 0.0001 limit. The last row writes "start" twice:
    // the repeated key must be refused rather than one of the two values quietly winning.
    const TopCase tops[] = {
        {R"({"scenes": "@sample", "start": "First", "frameTime": 1e-300, "steps": []})",
         "/frameTime: expected seconds per frame from 0.0001 to 1"},
        {R"({"scenes": "@sample", "start": "First", "seed": -1, "steps": []})", "/seed: expected a seed"},
        {R"({"scenes": "@sample", "start": "First", "traces": ["scene", "bogus"], "steps": []})",
         "/traces/1: unknown trace \"bogus\" (one of scene, time, url, sound, nav)"},
        {R"({"scenes": "@sample", "start": "First", "settings": {"Volume": {"float": 1e39}}, "steps": []})",
         "/settings/Volume: expected {\"int\": n}"},
        {R"({"scenes": "@sample", "start": 3, "steps": []})", "/start: expected a text"},
        {R"({"scenes": "@sample", "steps": {}})", "/start: a scenario needs \"start\""},
        {R"({"scenes": "@sample", "steps": {}})", "/steps: expected an array of steps"},
        {R"({"start": "First", "start": "Second", "steps": []})", "/start: key \"start\" is written twice"},
    };
    for (const auto& c : tops) {
        SCOPED_TRACE(c.doc);
        RunResult r = RunText(c.doc);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(std::string("scenario.json: ") + c.error), std::string::npos) << r.out;
    }
    // Deep nesting in a value anywhere is refused by the reader, not the stack.
    std::string deep;
    // The brackets are never closed, so the text is also incomplete. The nesting limit of 256 is
    // reached long before the end of the 100000 brackets, which is why the message is about depth
    // and not about a missing end.
    for (int i = 0; i < 100000; ++i) deep += "[";
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [{"dump": )" + deep);
    EXPECT_EQ(r.code, 2);
    // Only the first 500 characters are printed on failure, to keep a message that might quote the
    // huge input readable.
    EXPECT_NE(r.out.find("nested deeper than 256 levels"), std::string::npos) << r.out.substr(0, 500);
}

// Walk and look steps drive the player through its axes only, closing the loop on the pose: they
// get round the wall by a path and aim the crosshair at the prop whatever the look response (a
// slow, an inverted or a body-only turn) and frame time; a path into the wall, a short timeout or
// a wrong aim fails, saying where the player is.
TEST(Runner, WalkAndLookStepsReachTheirGoalThroughThePlayersAxes) {
    // Each row is a set of JSON fragments joined into one scenario by the loop below. before and
    // top must end with their own comma when they are not empty, while walk and look must not,
    // because the loop adds the commas after them. A fragment may hold more than one step, as the
    // walk of "body turns itself" does, and this shifts the step numbers that follow.
    struct Case {
        const char* name;
        const char* before;  // steps before the first frame
        const char* walk;
        const char* look;
        const char* top;     // extra scenario keys
        int code;
        const char* output;
    };
    // Points are [x, z]. The path goes along x = 3.2 from z = 1.5 to z = 4.6, past the wall, and
    // then back to x = 1.2. The "into the wall" row heads for [0, 4.6] directly instead and must
    // be reported as stuck after 3 s without progress, well before its 20 s timeout.
    const char* kPath = R"({"walk": {"path": [[3.2, 1.5], [3.2, 4.6], [1.2, 4.6]]}, "timeout": 20})";
    // No timeout is given, so the step's default applies; the "no look response" row, whose look
    // has none either, shows it to be 5 s.
    const char* kLook = R"({"look": {"at": "Props/Lighter"}})";
    // The step numbers follow from the fragments. With an empty before, frames is step 1, the
    // first expect is step 2 and the walk is step 3 (/steps/2). In "body turns itself" the steps
    // are set, frames, expect, call, walk, look, frames, expect, so the failure at step 8 means
    // that the walk and the look both succeeded and just the button stayed off. The last row uses
    // the walk slot to set the turn speed to 0, so its look cannot move the view and has to say
    // so.
    const Case cases[] = {
        {"default", "", kPath, kLook, "", 0, "done"},
        {"slow inverted view", R"({"set": {"target": "Managers/CameraManager", "component": "CameraManager",
            "field": "m_TurnSpeed", "value": -0.2}},)", kPath, kLook, "", 0, "done"},
        {"fast view, sprinting", R"({"set": {"target": "Managers/CameraManager", "component": "CameraManager",
            "field": "m_TurnSpeed", "value": 9}},)",
         R"({"walk": {"path": [[3.2, 1.5], [3.2, 4.6], [1.2, 4.6]], "sprint": true}, "timeout": 20})", kLook, "", 0, "done"},
        {"coarse frames", "", kPath, kLook, R"("frameTime": 0.05,)", 0, "done"},
        {"body turns itself", R"({"set": {"target": "Managers/CameraManager", "component": "CameraManager",
            "field": "enabled", "value": false}},)",
         R"({"call": {"target": "Player", "component": "FirstPersonController", "op": "SetLookSensitivity", "arg": 0.3}},
            {"walk": {"path": [[3.2, 1.5], [3.2, 4.6], [1.2, 4.6]]}, "timeout": 20})", R"({"look": {"at": [0, 1.6, 5.5]}})", "", 1,
         "fail step 8 (/steps/7): expected \"HUD/ActionButton\" activeSelf true"},
        {"into the wall", "", R"({"walk": {"to": [0, 4.6]}, "timeout": 20})", kLook, "", 1,
         "fail step 3 (/steps/2): walk: no progress for 3 s (stuck?): the player at ["},
        {"too slow", "", R"({"walk": {"path": [[3.2, 1.5], [3.2, 4.6], [1.2, 4.6]]}, "timeout": 1})", kLook, "", 1,
         "walk: not there within 1 s: the player at ["},
        {"aimed elsewhere", "", kPath, R"({"look": {"at": [-5, 1.6, 4.6]}})", "", 1,
         "expected \"HUD/ActionButton\" activeSelf true, found false"},
        {"out of reach", "", kPath, R"({"look": {"at": [0, 10, 4.6]}, "timeout": 2})", "", 1,
         "look: the main camera at ["},
        {"no look response", "", R"({"set": {"target": "Managers/CameraManager", "component": "CameraManager",
            "field": "m_TurnSpeed", "value": 0}})", R"({"look": {"at": [3, 1.6, 1]}})", "", 1,
         "after 5 s (Mouse X does not turn the view)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is the evidence that the aim worked: it must be off before the walk and on
        // after the look, so a button that is on from the start cannot pass. One frame runs
        // between the look and the last check, giving the game an update with the final aim before
        // the button is read.
        RunResult r = RunText(std::string(R"({"scenes": "@runner", "start": "Walk", )") + c.top + R"("steps": [)" +
                              c.before + R"({"frames": 2}, {"expect": {"target": "HUD/ActionButton", "activeSelf": false}}, )" + c.walk + ", " +
                              c.look + R"(, {"frames": 1},
            {"expect": {"target": "HUD/ActionButton", "activeSelf": true}}, {"dump": ["Player"]}]})");
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
    }
}

// Expectations on the lights fixture: poses within a tolerance (angles compared as rotations),
// bounds and tolerances on fields and settings, counted and levelled log lines, any expectation
// under until, and setting steps. Each case runs alone: a passing one ends with "1 passed", a
// failing one names what it expected and what it found.
TEST(Runner, ExpectationsCompareWithinTolerancesBoundsAndCounts) {
    // steps may hold several steps separated by commas, as a check often needs a click, call or
    // setting before it. output is a fragment to be found anywhere in the run's text.
    struct Case {
        const char* steps;
        int code;
        const char* output;
    };
    // Mover stands at [1, 2, 3], turned 90 degrees about y. Asking for x = 1.05 is 0.05 off: too
    // much for the default 0.01 m, fine with 0.1. For angles, -270 and 450 both equal 90, so they
    // pass; 88 is 2 off, which fails the default 0.5 degrees and passes 2.5, and -270.2 is only
    // 0.2 off. Arm has local position [0, 1, 0] and world position [1, 3, 3], which keeps the two
    // kinds of pose apart. A field compared without a tolerance must match: 1.05 against 1 fails.
    const Case cases[] = {
        {R"({"expect": {"target": "Mover", "position": [1, 2, 3]}})", 0, "1 passed, 0 failed"},
        {R"({"expect": {"target": "Mover", "position": [1.05, null, 3]}, "comment": "default 0.01 m"})", 1,
         "expected \"Mover\" position [1.05, any, 3] within 0.01 m, found [1, 2, 3] (0.05 off)"},
        {R"({"expect": {"target": "Mover", "position": [1.05, null, 3], "tolerance": 0.1}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover/Arm", "position": [1, 3, 3]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover/Arm", "localPosition": [0, 1, 0]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover/Arm", "localPosition": [0, 3, 0]}})", 1, "localPosition [0, 3, 0] within 0.01 m"},
        {R"({"expect": {"target": "Mover", "rotation": [0, -270, 0]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover", "rotation": [360, 450, -360]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Turned", "rotation": [180, 0, 180]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover", "rotation": [0, 88, 0], "tolerance": 2.5}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover", "rotation": [0, 88, 0]}})", 1,
         "expected \"Mover\" rotation [0, 88, 0] within 0.5 degrees, found [0, 90, 0] (2 off)"},
        {R"({"expect": {"target": "Mover", "rotation": [null, -270.2, null]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover/Arm", "localRotation": [0, 0, 0]}})", 0, "1 passed"},
        {R"({"expect": {"target": "Mover/Arm", "rotation": [0, 0, 0]}})", 1, "(90 off)"},
        {R"({"expect": {"target": "Managers/LightManager", "component": "LightManager", "field": "intensityMultiplier",
            "min": 0.5, "max": 2}})", 0, "1 passed"},
        {R"({"expect": {"target": "Managers/LightManager", "component": "LightManager", "field": "intensityMultiplier",
            "max": 0.5}})", 1, "expected Managers/LightManager LightManager.intensityMultiplier <= 0.5, found 1"},
        {R"({"expect": {"target": "Managers/LightManager", "component": "LightManager", "field": "intensityMultiplier",
            "value": 1.05, "tolerance": 0.1}})", 0, "1 passed"},
        {R"({"expect": {"target": "Managers/LightManager", "component": "LightManager", "field": "intensityMultiplier",
            "value": 1.05}})", 1, "intensityMultiplier = 1.05, found 1"},
        {R"({"expect": {"target": "Managers/LightManager", "component": "LightManager", "field": "BlinkOff", "min": 0}})", 1,
         "LightManager.BlinkOff >= 0, found true (not a number)"},
        {R"({"expect": {"setting": "Volume", "min": 0.4, "max": 0.6}})", 0, "1 passed"},
        {R"({"expect": {"setting": "Volume", "value": {"float": 0.52}, "tolerance": 0.05}})", 0, "1 passed"},
        {R"({"expect": {"setting": "Volume", "min": 0.6}})", 1, "expected setting \"Volume\" >= 0.6, found {\"float\":0.5}"},
        {R"({"expect": {"setting": "Missing", "max": 1}})", 1, "expected setting \"Missing\" <= 1, found absent (not a number)"},
        {R"({"setting": "Level", "value": {"int": 2}}, {"expect": {"setting": "Level", "value": {"int": 2}}})", 0, "1 passed"},
        {R"({"setting": "Volume", "delete": true}, {"expect": {"setting": "Volume", "absent": true}})", 0, "1 passed"},
        {R"({"click": "HUD/Wire"}, {"expect": {"log": "Activated first", "count": 1}})", 0, "1 passed"},
        {R"({"click": "HUD/Wire"}, {"click": "HUD/Wire"}, {"expect": {"log": "Activated first", "min": 1, "max": 1}})", 1,
         "expected 1 log line containing \"Activated first\" since the previous expect, found 2: frame 0, frame 0"},
        {R"({"click": "HUD/Wire"}, {"expect": {"log": "Activated first", "count": 0}})", 1, "found 1: frame 0"},
        {R"({"click": "HUD/Wire"}, {"expect": {"log": "Activated first", "level": "warning"}})", 1,
         "expected a log line at level warning containing \"Activated first\" since the previous expect, found none"},
        {R"({"call": {"target": "Managers/LightManager", "component": "LightManager", "op": "ActiveLights", "args": [3, [5]]}},
            {"expect": {"noLog": "", "level": ["warning", "error"]}})", 1,
         "expected no log line at level warning or error containing \"\", found \"Index 5 is out of bounds.\" at frame 0"},
        {R"({"call": {"target": "Managers/LightManager", "component": "LightManager", "op": "ActiveLights", "args": [3]}},
            {"expect": [{"target": "Lamps/L2", "activeSelf": true}, {"noLog": "", "level": ["warning", "error"]}]})", 0, "2 passed"},
        {R"({"call": {"target": "Managers/LightManager", "component": "LightManager", "op": "LightBlinking", "args": [0, 0.1, 1]}},
            {"expect": {"target": "Lamps/L0", "activeSelf": false}},
            {"until": {"target": "Lamps/L0", "activeSelf": true}, "timeout": 0.5}, {"dump": ["Lamps/L0"]})", 0,
         "frame 6 dump"},
        {R"({"until": {"target": "Lamps/L0", "activeSelf": true}, "timeout": 0.1})", 1,
         "fail step 1 (/steps/0): until: still expected \"Lamps/L0\" activeSelf true, found false after 0.1 s"},
        {R"({"until": [{"timeScale": 1}, {"log": "never"}], "timeout": 0.05})", 1,
         "until: still expected a log line containing \"never\" since the step began, found none after 0.05 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // Each run starts with Volume at 0.5, which the setting rows rely on: 0.52 with tolerance
        // 0.05 is 0.02 off and passes, while a minimum of 0.6 fails. Missing is not set, so a
        // bound on it must fail as absent instead of being compared as 0. The store is new for
        // each run, so the row that deletes Volume leaves the others alone.
        RunResult r = RunText(std::string(R"({"scenes": "@runner", "start": "Lights", "settings": {"Volume": {"float": 0.5}},
            "steps": [)") + c.steps + "]}");
        EXPECT_EQ(r.code, c.code) << r.out;
        // Log checks count lines since the previous expect, or since the step began under until.
        // Two clicks without a frames step between them both log at frame 0, so a maximum of 1
        // fails with "found 2: frame 0, frame 0".
        EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
    }
}

// --keep-going reports every failed check and goes on to the end; without it the run stops at
// the first. Both end with the count of checks.
TEST(Runner, KeepGoingReportsEveryFailedCheckAndCountsThem) {
    // Four steps but four checks of another count: step 1 holds two, of which L0 active fails and
    // L1 inactive passes; the until of step 2 times out and fails; step 3 is a call and counts as
    // no check; step 4 passes because the call has switched L0 on. This gives 2 passed and 2
    // failed.
    const std::string text = R"({"scenes": "@runner", "start": "Lights", "steps": [
        {"expect": [{"target": "Lamps/L0", "activeSelf": true}, {"target": "Lamps/L1", "activeSelf": false}]},
        {"until": {"target": "Lamps/L2", "activeSelf": true}, "timeout": 0.05},
        {"call": {"target": "Managers/LightManager", "component": "LightManager", "op": "ActiveLights", "args": [1]}},
        {"expect": {"target": "Lamps/L0", "activeSelf": true}}]})";
    // The options are filled in here because RunFile offers no way to set keepGoing or to pass an
    // error stream.
    darkhouse::RunnerOptions opt;
    opt.keepGoing = true;
    std::string text2 = text;
    // The 7 is the length of "@runner", and the mark occurs once in this text. The finished file
    // is kept because three runs share it: this one, the one that stops early and the program
    // itself.
    text2.replace(text2.find("@runner"), 7, (kFixtures / "runner").string());
    coretest::TempDir dir;
    const fs::path file = dir.Write("scenario.json", text2);
    std::ostringstream out, err;
    // Going on to the end does not soften the result: one failed check is enough for code 1. With
    // a stream of their own, the failures are expected in err while the progress and the count
    // stay in out.
    EXPECT_EQ(darkhouse::RunScenario(file, opt, out, err), 1);
    EXPECT_NE(err.str().find("fail step 1 (/steps/0): expected \"Lamps/L0\" activeSelf true, found false"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("fail step 2 (/steps/1): until: still expected \"Lamps/L2\" activeSelf true"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("done 4 steps"), std::string::npos) << out.str();
    // The expected ending is 20 characters long: 18 for the count and a line break on each side.
    // The size is tested first because size() is unsigned: on shorter text size() - 20 would wrap
    // round and substr would throw instead of letting the check fail.
    EXPECT_TRUE(out.str().size() > 20 && out.str().substr(out.str().size() - 20) == "\n2 passed, 2 failed\n") << out.str();

    RunResult stop = RunFile(file);
    EXPECT_EQ(stop.code, 1);
    EXPECT_EQ(stop.out.find("fail step 2"), std::string::npos) << stop.out;
    EXPECT_EQ(stop.out.find("done"), std::string::npos) << stop.out;
    // Step 1 has a second check that would pass, yet the count is 0 passed. The run therefore
    // stops at the failed check itself, not at the end of the step that holds it.
    EXPECT_NE(stop.out.find("0 passed, 1 failed\n"), std::string::npos) << stop.out;

    // The program's flag: failures on stderr, the count last on stdout.
    const fs::path o = dir.path() / "out", e = dir.path() / "err";
    // The quotes keep paths with spaces in one piece for the shell. Output and errors go to two
    // files so that the test can tell which stream each line was written to.
    const std::string cmd = std::string("'") + DARKHOUSE_PROGRAM + "' run --keep-going '" + file.string() + "' >'" +
                            o.string() + "' 2>'" + e.string() + "'";
    // system returns a wait status, not the exit code: an exit with 1 usually reads as 256. The
    // code may be taken out only after WIFEXITED has confirmed a normal exit, so a program ended
    // by a signal fails the test too.
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string progOut = coretest::ReadAll(o);
    EXPECT_TRUE(progOut.size() > 20 && progOut.substr(progOut.size() - 20) == "\n2 passed, 2 failed\n") << progOut;
    EXPECT_NE(coretest::ReadAll(e).find("fail step 2 (/steps/1)"), std::string::npos);
}

// The message gives both counts, step 2 for a reader and /steps/1 for the JSON path. A target that
// does not exist is a failed check with code 1, not a malformed scenario, because which objects
// exist is known only once the scene is running.
TEST(Runner, FailuresNameTheStepAsAReaderCountsIt) {
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [
        {"frames": 1}, {"expect": {"target": "Nowhere", "activeSelf": true}}]})");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("fail step 2 (/steps/1): expect: no object at \"Nowhere\""), std::string::npos) << r.out;
}

TEST(Runner, TracesComeFromTheScenarioAndTheCommandLineOnlyAddsMore) {
    // The scenario's own expect looks for a trace line, so it passes only while the scene trace is
    // on. This makes the exit code a test of the trace as well.
    const std::string text = R"({"scenes": "@sample", "start": "First", "traces": ["scene"], "steps": [
        {"expect": {"log": "load First"}}, {"frames": 1}]})";
    RunResult r = RunText(text);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("frame 0 scene load First"), std::string::npos) << r.out;
    // If the caller's list replaced the scenario's, the scene trace would be off, the expect
    // inside the scenario would fail and the code would no longer be 0.
    r = RunText(text, {"time"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene load First"), std::string::npos) << r.out;
    // A wrong name from the caller is refused with code 2, just like one written in the scenario.
    r = RunText(text, {"bogus"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("unknown trace \"bogus\""), std::string::npos) << r.out;
}

TEST(Runner, SettingsLiveInAPrivateStoreUnlessAFileIsNamed) {
    coretest::TempDir dir;
    // The scenario is written here, not through RunText, since the same file has to be run several
    // times with different options and the folder has to last until the settings are read back.
    const fs::path scenario = dir.Write("s.scenario.json", R"({"scenes": ")" + (kFixtures / "sample").string() +
                                                               R"(", "start": "First", "settings": {"Activity": {"int": 3}},
        "steps": [{"frames": 2}]})");
    darkhouse::RunnerOptions opt;
    std::ostringstream out, err;
    EXPECT_EQ(darkhouse::RunScenario(scenario, opt, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("done 1 steps"), std::string::npos);
    // Named: the store is that file, written by the end of the run.
    opt.settingsFile = dir.path() / "mine.json";
    // The scenario itself sets Activity to 3 and no step changes it, so reading 3 from the file
    // afterwards shows that the starting settings reach the named store and are saved.
    EXPECT_EQ(darkhouse::RunScenario(scenario, opt, out, err), 0) << err.str();
    engine::Log log;
    engine::SettingsStore back;
    back.Open(opt.settingsFile, log);
    EXPECT_EQ(back.GetInt("Activity"), 3);
    // Unwritable: said once, with the reason, and the run fails.
    dir.Write("blocker", "x");
    // blocker is an ordinary file, so no folder can be made in its place. This fails for any user,
    // whereas a folder without write permission would not stop an administrator.
    opt.settingsFile = dir.path() / "blocker" / "settings.json";
    // New streams are needed because the old ones still hold the text of the two earlier runs, and
    // the next checks count lines of this run alone.
    std::ostringstream out2, err2;
    // The one step of the scenario succeeds, so the code 1 comes from the failed save alone.
    EXPECT_EQ(darkhouse::RunScenario(scenario, opt, out2, err2), 1);
    EXPECT_NE(err2.str().find("fail: the settings could not be saved: cannot make the folder"), std::string::npos) << err2.str();
    const std::string log2 = out2.str();
    const std::string line = "error Settings could not be saved";
    ASSERT_NE(log2.find(line), std::string::npos) << log2;
    // The second search starts one character after the first hit, so finding nothing proves that
    // the line was written once and not repeated with each attempt to save.
    EXPECT_EQ(log2.find(line, log2.find(line) + 1), std::string::npos) << log2;
    EXPECT_FALSE(fs::exists(dir.path() / "blocker" / "settings.json.tmp"));
}

TEST(Checker, ScenesAreTheJsonFilesWithASceneKeyAndFindTheirPrefabsBesideThem) {
    // The whole fixture tree: prefabs of frame/ resolve from frame/, scenarios and other JSON
    // files are not scenes, and only the broken fixtures report errors.
    std::ostringstream out, err;
    // The default options leave the level check off, so the faulty level fixture in gates/ adds no
    // errors here; its faults show only when levels are asked for.
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures, out, err), 1);
    EXPECT_EQ(err.str().find("scenario"), std::string::npos) << err.str();
    std::istringstream lines(err.str());
    for (std::string l; std::getline(lines, l);)
        EXPECT_TRUE(l.find("/broken/") != std::string::npos || l.find("/room_broken/") != std::string::npos) << l;
    // One file: a scene is checked, anything else is said not to be one.
    std::ostringstream one;
    // The summary uses the singular for one file and the plural for none, and both wordings are
    // tested, here and at the end.
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "frame" / "ToonGameplay.json", one), 0) << one.str();
    EXPECT_NE(one.str().find("1 scene file checked, 0 errors"), std::string::npos) << one.str();
    std::ostringstream other;
    // A file named directly must be a scene, so this is an error with code 1. The same kind of
    // file found while scanning a folder is passed over without a word, as the last part shows.
    EXPECT_EQ(darkhouse::CheckScenes(fs::path(DARKHOUSE_SOURCE_DIR) / "CMakePresets.json", other), 1);
    EXPECT_NE(other.str().find("not a scene file"), std::string::npos) << other.str();
    // A folder of other JSON files has no scenes and no errors.
    coretest::TempDir dir;
    // One file is an object without a scene key and the other has an array at its top, so the
    // search for scenes must cope with a root that has no keys at all. The second also lies in a
    // subfolder.
    dir.Write("tool.json", R"({"version": 6})");
    dir.Write("build/compile_commands.json", "[]");
    std::ostringstream none;
    EXPECT_EQ(darkhouse::CheckScenes(dir.path(), none), 0) << none.str();
    EXPECT_NE(none.str().find("0 scene files checked, 0 errors"), std::string::npos) << none.str();
}

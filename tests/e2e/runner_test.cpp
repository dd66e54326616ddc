// Whole-program runs: the headless runner on fixture scenarios, and the scene checker.
#include <gtest/gtest.h>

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

const fs::path kFixtures = fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures";

struct RunResult {
    int code;
    std::string out;
};

RunResult RunFile(const fs::path& scenario, std::vector<std::string> traces = {}) {
    darkhouse::RunnerOptions opt;
    opt.traces = std::move(traces);
    opt.defaultScenes = fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
    opt.assets = fs::path(DARKHOUSE_SOURCE_DIR) / "assets";
    std::ostringstream out;
    int code = darkhouse::RunScenario(scenario, opt, out);
    return {code, out.str()};
}

// Runs a scenario written to a private folder (tests run in parallel, and the checker scans the
// fixture folders); "@sample" and "@runner" in the text stand for those fixture folders.
RunResult RunText(std::string text, std::vector<std::string> traces = {}) {
    for (const char* folder : {"sample", "runner"}) {
        const std::string mark = std::string("@") + folder;
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), (kFixtures / folder).string());
    }
    coretest::TempDir dir;
    return RunFile(dir.Write("scenario.json", text), std::move(traces));
}

}  // namespace

TEST(Runner, SampleScenarioHandsOverToTheSecondScene) {
    RunResult r = RunFile(kFixtures / "sample" / "handover.scenario.json", {"scene"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("frame 0 scene load First"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene unload First"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene load Second"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dump {"), std::string::npos) << r.out;
}

TEST(Runner, FailedExpectationSaysWhatWasExpectedAndFoundAndExitsOne) {
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [
        {"expect": {"target": "Marker", "activeSelf": false}}]})");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("expected \"Marker\" activeSelf false, found true"), std::string::npos) << r.out;
}

TEST(Runner, MalformedScenarioIsRejectedBeforeRunning) {
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [{"frames": 1}, {"jump": 3}]})");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("/steps/1: unknown step \"jump\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene load"), std::string::npos) << r.out;
}

TEST(Checker, BrokenSceneIsRejectedWithFilePathAndReason) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "broken", out), 1);
    const std::string s = out.str();
    EXPECT_NE(s.find("broken.json: /objects/0/components/0/type: unknown component type \"NoSuchComponent\""), std::string::npos) << s;
    EXPECT_NE(s.find("broken.json: /objects/1/components/0/noSuchField: unknown field"), std::string::npos) << s;
    EXPECT_NE(s.find("broken.json: /objects/1/components/0/realSeconds: expected a number"), std::string::npos) << s;
    EXPECT_NE(s.find("syntax.json: line 1, column"), std::string::npos) << s;
}

TEST(Checker, SampleScenesAreClean) {
    std::ostringstream out;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "sample", out), 0) << out.str();
}

// Every malformed scenario is refused before the first frame with the JSON path of each fault;
// none may end in an exception, an assertion or a run that reports "done" after doing nothing.
TEST(Runner, EveryFaultOfAScenarioIsReportedWithItsPathBeforeAnythingRuns) {
    struct Case { const char* steps; const char* error; };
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
        {R"(7)", "/steps/0: expected step object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        RunResult r = RunText(std::string(R"({"scenes": "@sample", "start": "First", "steps": [)") + c.steps + "]}");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(std::string("scenario.json: ") + c.error), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("scene load"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("done"), std::string::npos) << r.out;
    }
    struct TopCase { const char* doc; const char* error; };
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
    for (int i = 0; i < 100000; ++i) deep += "[";
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [{"dump": )" + deep);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("nested deeper than 256 levels"), std::string::npos) << r.out.substr(0, 500);
}

// Walk and look steps drive the player through its axes only, closing the loop on the pose: they
// get round the wall by a path and aim the crosshair at the prop whatever the look response (a
// slow, an inverted or a body-only turn) and frame time; a path into the wall, a short timeout or
// a wrong aim fails, saying where the player is.
TEST(Runner, WalkAndLookStepsReachTheirGoalThroughThePlayersAxes) {
    struct Case {
        const char* name;
        const char* before;  // steps before the first frame
        const char* walk;
        const char* look;
        const char* top;     // extra scenario keys
        int code;
        const char* output;
    };
    const char* kPath = R"({"walk": {"path": [[3.2, 1.5], [3.2, 4.6], [1.2, 4.6]]}, "timeout": 20})";
    const char* kLook = R"({"look": {"at": "Props/Lighter"}})";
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
        RunResult r = RunText(std::string(R"({"scenes": "@runner", "start": "Walk", )") + c.top + R"("steps": [)" +
                              c.before + R"({"frames": 2}, {"expect": {"target": "HUD/ActionButton", "activeSelf": false}}, )" + c.walk + ", " +
                              c.look + R"(, {"frames": 1},
            {"expect": {"target": "HUD/ActionButton", "activeSelf": true}}, {"dump": ["Player"]}]})");
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
    }
}

TEST(Runner, FailuresNameTheStepAsAReaderCountsIt) {
    RunResult r = RunText(R"({"scenes": "@sample", "start": "First", "steps": [
        {"frames": 1}, {"expect": {"target": "Nowhere", "activeSelf": true}}]})");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("fail step 2 (/steps/1): expect: no object at \"Nowhere\""), std::string::npos) << r.out;
}

TEST(Runner, TracesComeFromTheScenarioAndTheCommandLineOnlyAddsMore) {
    const std::string text = R"({"scenes": "@sample", "start": "First", "traces": ["scene"], "steps": [
        {"expect": {"log": "load First"}}, {"frames": 1}]})";
    RunResult r = RunText(text);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("frame 0 scene load First"), std::string::npos) << r.out;
    r = RunText(text, {"time"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene load First"), std::string::npos) << r.out;
    r = RunText(text, {"bogus"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("unknown trace \"bogus\""), std::string::npos) << r.out;
}

TEST(Runner, SettingsLiveInAPrivateStoreUnlessAFileIsNamed) {
    coretest::TempDir dir;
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
    EXPECT_EQ(darkhouse::RunScenario(scenario, opt, out, err), 0) << err.str();
    engine::Log log;
    engine::SettingsStore back;
    back.Open(opt.settingsFile, log);
    EXPECT_EQ(back.GetInt("Activity"), 3);
    // Unwritable: said once, with the reason, and the run fails.
    dir.Write("blocker", "x");
    opt.settingsFile = dir.path() / "blocker" / "settings.json";
    std::ostringstream out2, err2;
    EXPECT_EQ(darkhouse::RunScenario(scenario, opt, out2, err2), 1);
    EXPECT_NE(err2.str().find("fail: the settings could not be saved: cannot make the folder"), std::string::npos) << err2.str();
    const std::string log2 = out2.str();
    const std::string line = "error Settings could not be saved";
    ASSERT_NE(log2.find(line), std::string::npos) << log2;
    EXPECT_EQ(log2.find(line, log2.find(line) + 1), std::string::npos) << log2;
    EXPECT_FALSE(fs::exists(dir.path() / "blocker" / "settings.json.tmp"));
}

TEST(Checker, ScenesAreTheJsonFilesWithASceneKeyAndFindTheirPrefabsBesideThem) {
    // The whole fixture tree: prefabs of frame/ resolve from frame/, scenarios and other JSON
    // files are not scenes, and only the broken fixtures report errors.
    std::ostringstream out, err;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures, out, err), 1);
    EXPECT_EQ(err.str().find("scenario"), std::string::npos) << err.str();
    std::istringstream lines(err.str());
    for (std::string l; std::getline(lines, l);)
        EXPECT_TRUE(l.find("/broken/") != std::string::npos || l.find("/room_broken/") != std::string::npos) << l;
    // One file: a scene is checked, anything else is said not to be one.
    std::ostringstream one;
    EXPECT_EQ(darkhouse::CheckScenes(kFixtures / "frame" / "ToonGameplay.json", one), 0) << one.str();
    EXPECT_NE(one.str().find("1 scene file checked, 0 errors"), std::string::npos) << one.str();
    std::ostringstream other;
    EXPECT_EQ(darkhouse::CheckScenes(fs::path(DARKHOUSE_SOURCE_DIR) / "CMakePresets.json", other), 1);
    EXPECT_NE(other.str().find("not a scene file"), std::string::npos) << other.str();
    // A folder of other JSON files has no scenes and no errors.
    coretest::TempDir dir;
    dir.Write("tool.json", R"({"version": 6})");
    dir.Write("build/compile_commands.json", "[]");
    std::ostringstream none;
    EXPECT_EQ(darkhouse::CheckScenes(dir.path(), none), 0) << none.str();
    EXPECT_NE(none.str().find("0 scene files checked, 0 errors"), std::string::npos) << none.str();
}

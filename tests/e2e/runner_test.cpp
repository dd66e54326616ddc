// Whole-program runs: the headless runner on fixture scenarios, and the scene checker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/darkhouse/checker.h"
#include "apps/darkhouse/runner.h"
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
// fixture folders); "@sample" in the text stands for the sample fixture folder.
RunResult RunText(std::string text, std::vector<std::string> traces = {}) {
    const std::string mark = "@sample";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), (kFixtures / "sample").string());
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

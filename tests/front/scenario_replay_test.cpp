// A runner scenario replayed in the window: the same steps and checks as the headless run,
// each frame drawn, the asked-for frames captured.
#include <fstream>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/runner.h"
#include "front_test_support.h"

namespace {

using namespace front::testing;

// The options shared by the replays in these tests: a hidden window, no pacing to real time, and
// the game's own scenes and assets. No seed or settings file is set, since a scenario brings its
// own. Captures are named from the prefix, a dash and the frame number in six digits, such as
// pickup-000003.png.
darkhouse::PlayOptions ReplayOptions(const std::filesystem::path& scenario, const std::filesystem::path& prefix) {
    darkhouse::PlayOptions o;
    o.scenario = scenario;
    o.scenes = darkhouse::GameScenes();
    o.assets = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets";
    o.hidden = true;
    o.unpaced = true;
    o.screenshotPrefix = prefix;
    return o;
}

TEST(ScenarioReplay, StepsAsTheRunnerDoesAndCapturesTheFramesAskedFor) {
    const auto dir = TempDir();
    const auto scenario = Fixture("room/lighter_pickup.scenario.json");
    darkhouse::PlayOptions o = ReplayOptions(scenario, dir / "pickup");
    o.screenshotAt = {3, 40};
    o.frameTimes = dir / "pickup_times.csv";
    std::ostringstream out, err;
    ASSERT_EQ(darkhouse::PlayScenario(o, out, err), 0) << err.str() << out.str();

    // The log is the headless run's, line for line, down to its closing count.
    darkhouse::RunnerOptions ro;
    // The headless run gets the same scenario, scenes and assets, so a difference between the logs
    // can only come from playing in the window.
    ro.defaultScenes = o.scenes;
    ro.assets = o.assets;
    std::ostringstream headless;
    ASSERT_EQ(darkhouse::RunScenario(scenario, ro, headless), 0) << headless.str();
    // The whole text is compared. The count of drawn frames goes to the error stream, which keeps
    // it out of this comparison.
    EXPECT_EQ(out.str(), headless.str());
    EXPECT_NE(out.str().find(" passed, 0 failed\n"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("frames drawn at 1280x720"), std::string::npos) << err.str();

    for (const char* name : {"pickup-000003.png", "pickup-000040.png"}) {
        int w = 0, h = 0, n = 0;
        // Asking for four channels makes the buffer width * height * 4 bytes, whatever the PNG
        // itself stores.
        stbi_uc* px = stbi_load((dir / name).string().c_str(), &w, &h, &n, 4);
        ASSERT_TRUE(px) << name << " not written: " << err.str();
        Shot s;
        s.width = w;
        s.height = h;
        // The pixels are copied into the Shot before stb's buffer is freed, so the checks below
        // read memory that the Shot owns.
        s.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        stbi_image_free(px);
        EXPECT_EQ(w, 1280);
        EXPECT_GT(s.MeanLuma(), 2.0) << name << " is black";
    }
    std::ifstream csv(o.frameTimes);
    std::string header;
    std::getline(csv, header);
    // Only the header is compared, because the measured times differ from run to run.
    EXPECT_EQ(header, "frame,step_ms,draw_ms");
}

// Status 1 means the scenario ran and an expectation failed; status 2 means it was refused before
// it ran.
TEST(ScenarioReplay, AFailedExpectationAndAFrameNeverReachedAreReported) {
    const auto dir = TempDir();
    const auto scenario = dir / "failing.scenario.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before PlayScenario opens it.
    std::ofstream(scenario) << R"({"scenes": ")" << Fixture("room").string() << R"(", "start": "Room", "steps": [
        {"frames": 2}, {"expect": {"target": "Player", "exists": false}}, {"frames": 2}]})";
    darkhouse::PlayOptions o = ReplayOptions(scenario, dir / "failing");
    o.screenshotAt = {500};
    std::ostringstream out, err;
    EXPECT_EQ(darkhouse::PlayScenario(o, out, err), 1);
    EXPECT_NE(out.str().find("0 passed, 1 failed"), std::string::npos) << out.str();
    // The same step is counted from one in "step 2" and from zero in the JSON path "/steps/1".
    EXPECT_NE(err.str().find("fail step 2 (/steps/1): expected \"Player\" not to exist"), std::string::npos) << err.str();
    // The failed expectation ends the run after the first two frames. The last step's two frames
    // are never played, so the run ends at frame 2 and not 4.
    EXPECT_NE(err.str().find("no screenshot at frame 500: the run ended at frame 2"), std::string::npos) << err.str();

    // A malformed scenario is refused before any frame, with the runner's own errors.
    std::ofstream(scenario) << R"({"start": "Room", "steps": [{"walk": {"to": [1]}}]})";
    std::ostringstream out2, err2;
    // The file was rewritten under the same path, and the error must point at the faulty step by
    // its JSON path.
    EXPECT_EQ(darkhouse::PlayScenario(ReplayOptions(scenario, dir / "bad"), out2, err2), 2);
    EXPECT_NE(err2.str().find("/steps/0"), std::string::npos) << err2.str();

    // A folder named as the scenario is refused the same way, not read.
    std::ostringstream out3, err3;
    EXPECT_EQ(darkhouse::PlayScenario(ReplayOptions(dir, dir / "folder"), out3, err3), 2);
    EXPECT_NE(err3.str().find("is a folder, not a file"), std::string::npos) << err3.str();
}

}  // namespace

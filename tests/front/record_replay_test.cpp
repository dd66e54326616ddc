// A play recorded through the window's own input path (window events pushed into SDL's queue)
// replays headless, through the runner, to the same log.
#include <SDL.h>

#include <fstream>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/recorder.h"
#include "apps/darkhouse/runner.h"
#include "front_test_support.h"

namespace {

using namespace front::testing;

void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void Look(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void Focus(bool on) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

// Offered the lighter, look away and back, walk and jump, take it with E, pause and resume with
// Escape, lose focus (a pause of its own), come back and resume.
void ScriptedPlay(engine::World&, int frame) {
    switch (frame) {
        case 3: Look(40, 0); break;
        case 4: Look(40, -10); break;
        case 10: Look(-80, 10); break;
        case 14: Key(SDL_SCANCODE_W, true); break;
        case 16: Key(SDL_SCANCODE_SPACE, true); Key(SDL_SCANCODE_SPACE, false); break;  // a tap inside one frame
        case 22: Key(SDL_SCANCODE_W, false); break;
        case 72: Key(SDL_SCANCODE_E, true); break;
        case 73: Key(SDL_SCANCODE_E, false); break;
        case 80: Key(SDL_SCANCODE_ESCAPE, true); break;
        case 81: Key(SDL_SCANCODE_ESCAPE, false); break;
        case 90: Key(SDL_SCANCODE_ESCAPE, true); break;
        case 91: Key(SDL_SCANCODE_ESCAPE, false); break;
        case 95: Key(SDL_SCANCODE_D, true); Focus(false); break;
        case 100: Focus(true); break;
        case 104: Key(SDL_SCANCODE_ESCAPE, true); Key(SDL_SCANCODE_ESCAPE, false); break;
        default: break;
    }
}

std::string WithoutDoneLine(const std::string& log) {
    const size_t at = log.rfind("frame ", log.size() >= 2 ? log.size() - 2 : 0);
    if (at == std::string::npos || log.find(" done ", at) == std::string::npos) return log;
    return log.substr(0, at);
}

TEST(RecordReplay, ARecordedPlayReplaysHeadlessToTheSameLog) {
    const auto dir = TempDir();
    const auto settings = dir / "record_settings.json";
    std::ofstream(settings) << R"({"Senstivity": {"float": 2}, "InvertLook": {"int": 1}})";
    darkhouse::PlayOptions o;
    o.scene = Fixture("room/Room.json").string();
    o.assets = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets";
    o.settingsFile = settings;
    o.record = dir / "recorded.scenario.json";
    o.frames = 120;
    o.hidden = true;
    o.captureMouse = true;  // mouse look, E and the left button act as on the desktop
    o.seed = 42;
    o.beforeFrame = ScriptedPlay;
    o.traces = {"scene", "sound"};
    std::ostringstream playOut, playErr;
    ASSERT_EQ(darkhouse::Play(o, playOut, playErr), 0) << playErr.str();
    const std::string played = playOut.str();
    // The play did what the script meant: the lighter offered and taken, paused twice.
    EXPECT_NE(played.find("Picked up: Lighter"), std::string::npos) << played;
    EXPECT_NE(played.find("Pick on"), std::string::npos) << played;

    std::ifstream in(o.record);
    const auto doc = nlohmann::json::parse(in, nullptr, true, true);
    EXPECT_EQ(doc["start"], "Room");
    EXPECT_EQ(doc["seed"], 42);
    EXPECT_EQ(doc["settings"]["InvertLook"], nlohmann::json({{"int", 1}}));
    int frames = 0, calls = 0;
    for (const auto& s : doc["steps"]) {
        if (s.contains("input")) frames += s["frames"].get<int>();
        if (s.contains("call")) {
            ++calls;
            EXPECT_EQ(s["call"]["op"], "PauseGame");
        }
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(calls, 1);  // the focus loss; Escape is read inside the frame from the input
    // Frames with the same input are one step.
    EXPECT_LT(doc["steps"].size(), 40u);

    darkhouse::RunnerOptions ro;
    ro.defaultScenes = darkhouse::GameScenes();
    ro.assets = o.assets;
    ro.traces = o.traces;
    std::ostringstream replayOut;
    ASSERT_EQ(darkhouse::RunScenario(o.record, ro, replayOut), 0) << replayOut.str();
    EXPECT_EQ(WithoutDoneLine(replayOut.str()), played);
    EXPECT_NE(replayOut.str().find("frame 120 done"), std::string::npos) << replayOut.str();
}

TEST(RecordReplay, RunLengthStepsAndCallsInOrder) {
    darkhouse::Recorder r("scenes", "Room", nlohmann::json::object(), 3, 0.02f);
    const nlohmann::json a = {{"keys", {"W"}}}, b = {{"keys", {"W", "Space"}}};
    r.Frame(a);
    r.Frame(a);
    r.Call("Managers/UIManager", "UIManager", "PauseGame", nullptr);
    r.Frame(a);
    r.Frame(b);
    r.Frame(b);
    const auto doc = r.Scenario();
    ASSERT_EQ(doc["steps"].size(), 4u);
    EXPECT_EQ(doc["steps"][0]["frames"], 2);
    EXPECT_TRUE(doc["steps"][1].contains("call"));
    EXPECT_FALSE(doc["steps"][1]["call"].contains("arg"));
    EXPECT_EQ(doc["steps"][2]["frames"], 1);
    EXPECT_EQ(doc["steps"][3]["input"], b);
    EXPECT_EQ(doc["steps"][3]["frames"], 2);
    EXPECT_FALSE(doc.contains("settings"));
    EXPECT_FLOAT_EQ(doc["frameTime"].get<float>(), 0.02f);
    EXPECT_EQ(r.frames(), 5);

    std::string error;
    EXPECT_FALSE(r.Save(TempDir() / "no" / "such" / "folder.json", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace

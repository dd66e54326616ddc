// The play command's arguments, the captions of sounds, and what the debug overlay reads.
#include <gtest/gtest.h>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/captions.h"
#include "apps/darkhouse/debug_overlay.h"
#include "apps/darkhouse/play.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace {

// ParsePlayArgs returns an error text that is empty on success and fills the options it is handed.
// Each of the three parses gets a fresh PlayOptions, so no value set by one list can satisfy a
// check on the next.
TEST(PlayArgs, ReadsEveryOption) {
    darkhouse::PlayOptions o;
    EXPECT_EQ(darkhouse::ParsePlayArgs({"Room", "--settings", "s.json", "--record", "r.json", "--size", "800x600", "--seed", "7",
                                        "--trace", "scene,,sound", "--fullscreen"},
                                       o),
              "");
    EXPECT_EQ(o.scene, "Room");
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.record, "r.json");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.seed, 7u);
    // The empty item between the two commas of "scene,,sound" is dropped, so two traces come out
    // and not three.
    EXPECT_EQ(o.traces, (std::vector<std::string>{"scene", "sound"}));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.hidden);

    // No option here asks for a hidden window or a free mouse. Both follow from the screenshot
    // request, while the plain play above stays visible.
    darkhouse::PlayOptions shot;
    EXPECT_EQ(darkhouse::ParsePlayArgs({"--screenshot", "a.png", "--frames", "3"}, shot), "");
    EXPECT_TRUE(shot.hidden);
    EXPECT_FALSE(shot.captureMouse);
    EXPECT_EQ(shot.frames, 3);

    darkhouse::PlayOptions replay;
    EXPECT_EQ(darkhouse::ParsePlayArgs({"--scenario", "x.scenario.json", "--screenshot-at", "30,10", "--screenshot-every", "60",
                                        "--screenshot-prefix", "/tmp/s", "--frame-times", "t.csv", "--unpaced", "--keep-going"},
                                       replay),
              "");
    EXPECT_EQ(replay.scenario, "x.scenario.json");
    // The frames keep the order they were typed in, 30 before 10; the parser does not sort them.
    EXPECT_EQ(replay.screenshotAt, (std::vector<long long>{30, 10}));
    EXPECT_EQ(replay.screenshotEvery, 60);
    EXPECT_EQ(replay.screenshotPrefix, "/tmp/s");
    EXPECT_EQ(replay.frameTimes, "t.csv");
    EXPECT_TRUE(replay.unpaced);
    EXPECT_TRUE(replay.keepGoing);
}

// Covers malformed values, numbers just outside their range, missing values and options that
// contradict each other. For the seed, 4294967295 is the largest 32-bit unsigned number, so
// 4294967296 is the first one refused.
TEST(PlayArgs, BadArgumentsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        // The expected start of the message, not always the whole of it. The first case of a kind
        // usually spells out more of the text, and its siblings give just enough to identify it.
        std::string error;
    } cases[] = {
        {{"--size", "800"}, "--size takes WIDTHxHEIGHT (64 to 16384 each), such as 1280x720, not \"800\""},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "-800x600"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "99999999x600"}, "--size takes WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames takes a count of 1 or more, not \"0\""},
        {{"--frames", "ten"}, "--frames takes a count"},
        {{"--seed", "-1"}, "--seed takes a number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed takes a number"},
        {{"--record"}, "--record needs a value"},
        {{"--settings", ""}, "--settings needs a value"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
        {{"--record", "x", "--screenshot", "x", "--frames", "2"}, "--record and --screenshot name the same file"},
        {{"--window"}, "unknown option --window"},
        {{"Room", "Hall"}, "one scene at a time (\"Room\", then \"Hall\")"},
        {{"--scenario", "x.json", "--screenshot-at", "5,x"}, "--screenshot-at takes frame numbers of 1 or more, comma-separated, not \"x\""},
        {{"--scenario", "x.json", "--screenshot-at", "0"}, "--screenshot-at takes frame numbers"},
        {{"--scenario", "x.json", "--screenshot-every", "0"}, "--screenshot-every takes a count of frames"},
        {{"--scenario", "x.json", "Room"}, "--scenario plays the scenario's own start scene"},
        {{"--scenario", "x.json", "--frames", "3"}, "--scenario runs to the scenario's end"},
        {{"--scenario", "x.json", "--seed", "3"}, "--scenario uses the scenario's own seed"},
        {{"--scenario", "x.json", "--settings", "s.json"}, "--scenario keeps its settings in a private store"},
        {{"Room", "--screenshot-at", "3"}, "--screenshot-at, --screenshot-every, --screenshot-prefix, --frame-times, --unpaced and --keep-going need --scenario FILE"},
        {{"--unpaced"}, "--screenshot-at, --screenshot-every"},
    };
    for (const auto& c : cases) {
        darkhouse::PlayOptions o;
        const std::string e = darkhouse::ParsePlayArgs(c.args, o);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the message begins with the expected text and npos otherwise. An argument list
        // wrongly accepted gives an empty message, which fails too, since no expected text is
        // empty.
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << "args " << ::testing::PrintToString(c.args) << " gave \"" << e << "\"";
    }
}

// Both ways of having no scene end in status 2 with the reason on the error stream: a named file
// that does not exist, and no name together with a folder that does not exist.
TEST(PlayArgs, AMissingSceneFileIsRefusedBeforeAnyWindowOpens) {
    darkhouse::PlayOptions o;
    o.scene = "/no/such/Room.json";
    std::ostringstream out, err;
    EXPECT_EQ(darkhouse::Play(o, out, err), 2);
    EXPECT_NE(err.str().find("scene file /no/such/Room.json not found"), std::string::npos) << err.str();
    darkhouse::PlayOptions none;
    none.scenes = "/no/such/folder";
    EXPECT_EQ(darkhouse::Play(none, out, err), 2);
    // The stream still holds the first refusal, so this looks for the second message anywhere in
    // the collected text.
    EXPECT_NE(err.str().find("no scene named"), std::string::npos) << err.str();
}

// The scene name stays empty, which makes Play choose from the folder. The choice is read back
// from the "scene load" line in the log.
TEST(PlayArgs, WithoutASceneTheFoldersFirstSceneIsPlayed) {
    darkhouse::PlayOptions o;
    o.scenes = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "frame";  // has a Splash
    // A single frame is enough, as the scene is loaded in frame 0, and the limit makes Play return
    // by itself.
    o.frames = 1;
    // Play is called without the argument parser here, so the hidden window and the free mouse
    // have to be set by hand.
    o.hidden = true;
    o.captureMouse = false;
    // The load line that both checks look for belongs to this trace.
    o.traces = {"scene"};
    std::ostringstream out, err;
    ASSERT_EQ(darkhouse::Play(o, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("frame 0 scene load Splash"), std::string::npos) << out.str();
    // Only the folder changes between the two plays. The second one logs to its own stream, so
    // what the first play wrote cannot satisfy its check.
    o.scenes = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "cutscene";
    std::ostringstream out2;
    ASSERT_EQ(darkhouse::Play(o, out2, err), 0) << err.str();
    EXPECT_NE(out2.str().find("frame 0 scene load Hallway"), std::string::npos) << out2.str();
}

// GoogleTest constructs a new fixture object for each test, so each one boots its own world, and
// scenes, clips and playing sounds never carry over from one test to another.
class FrontWorld : public ::testing::Test {
protected:
    FrontWorld() : world(darkhouse::Boot({})) {}
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The error list is
    // tested for emptiness before its first entry is printed, so a failure without a message does
    // not index an empty list.
    void Load(const std::string& text) {
        auto r = world->scenes().LoadSceneFromText(text, "test.json");
        ASSERT_TRUE(r.scene) << (r.errors.empty() ? "" : r.errors[0]);
    }
    std::unique_ptr<engine::World> world;
};

// Follows the caption list through its changes: empty at first, filled by one-shots on two
// sources, shortened as a clip runs out, and empty again once the sources are paused or stopped.
TEST_F(FrontWorld, CaptionsNameTheStorySoundsWhilePlayingOnly) {
    Load(R"({ "scene": "S", "objects": [
        { "name": "A", "components": [ { "type": "AudioSource" } ] },
        { "name": "B", "components": [ { "type": "AudioSource" } ] } ] })");
    engine::Audio& audio = world->get<engine::Audio>();
    // The lengths matter to the later check: 0.3 s must fall after the end of the 0.2 s door and
    // before the end of the 0.5 s whisper.
    audio.RegisterClip(engine::AudioClips::Generate("Wispering", 0.5));
    audio.RegisterClip(engine::AudioClips::Generate("DoorOpen", 0.2));
    audio.RegisterClip(engine::AudioClips::Generate("ButtonClick", 0.2));
    auto* a = world->FindPath("A")->GetComponent<engine::AudioSource>();
    auto* b = world->FindPath("B")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(darkhouse::CurrentCaptions(*world).empty());
    a->PlayOneShot(engine::ClipRef("Wispering"));
    a->PlayOneShot(engine::ClipRef("ButtonClick"));  // no caption
    b->PlayOneShot(engine::ClipRef("DoorOpen"));
    b->PlayOneShot(engine::ClipRef("Wispering"));   // named once
    // Four sounds give two captions, because the click has none and the whisper playing on both
    // sources is listed once.
    EXPECT_EQ(darkhouse::CurrentCaptions(*world), (std::vector<std::string>{"[whispering]", "[a door creaks open]"}));
    world->Run(18);  // 0.3 s: the door is done, the whisper goes on
    EXPECT_EQ(darkhouse::CurrentCaptions(*world), (std::vector<std::string>{"[whispering]"}));
    // The whisper is still sounding on both sources, so both must be silenced to empty the list.
    // Pausing one and stopping the other shows that either is enough to drop a caption.
    a->Pause();
    b->Stop();
    EXPECT_TRUE(darkhouse::CurrentCaptions(*world).empty());
    // A clip without a caption gives an empty text rather than an error.
    EXPECT_EQ(darkhouse::CaptionFor("BgSound"), "");
}

// The crate's collider is one unit deep and centred at z = 5, so its near face is 4.5 from the
// camera at the origin. The trigger spans z = 1 to 3 on the same line of sight and must be passed
// over.
TEST_F(FrontWorld, OverlayFindsTheObjectUnderTheCrosshairAndDrawsTriggers) {
    Load(R"({ "scene": "S", "objects": [
        { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
        { "name": "Crate", "transform": { "position": [0, 0, 5] }, "components": [ { "type": "BoxCollider" } ] },
        { "name": "Zone", "transform": { "position": [0, 0, 2] },
          "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] } ] } ] })");
    world->Run(1);
    // The trigger in front is not what the crosshair is on.
    EXPECT_EQ(darkhouse::DebugOverlay::UnderCrosshair(*world), "Crate (4.5 m)");
    const auto lines = darkhouse::DebugOverlay::TriggerLines(*world);
    // The points come as pairs, one pair per edge, so twelve edges give 24.
    ASSERT_EQ(lines.size(), 24u);  // twelve edges of the one trigger
    // The zone is centred on (0, 0, 2) with half a side of 1, so each corner has x at -1 or 1 and
    // z at 1 or 3, a distance of 1 from the centre on both axes.
    for (const auto& p : lines) {
        EXPECT_NEAR(std::abs(p.x), 1, 1e-4);
        EXPECT_NEAR(std::abs(p.z - 2), 1, 1e-4);
    }
    darkhouse::DebugOverlay overlay;
    // The two timings are handed in by the caller and shown with two decimals. The checks below
    // address lines by index, so a line inserted ahead of them would shift what they read.
    const auto text = overlay.Lines(*world, {1.5, 2.5});
    EXPECT_EQ(text[0], "frame 1.50 ms engine, 2.50 ms render");
    EXPECT_EQ(text[2], "under the crosshair: Crate (4.5 m)");
}

TEST_F(FrontWorld, OverlayDrawsTheNavigationMeshOnItsFloor) {
    darkhouse::DebugOverlay none;
    Load(R"({ "scene": "S", "objects": [
        { "name": "Floor", "components": [ { "type": "NavMeshSource", "size": [10, 0.1, 10] } ] } ] })");
    world->Run(1);
    const auto edges = darkhouse::DebugOverlay::NavLines(*world);
    // Checked first because the loop below would pass without testing anything if no edges came
    // back.
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(edges.size() % 2, 0u);
    // A floor 10 wide centred on the origin reaches 5 each way; the extra 0.01 allows for
    // rounding.
    for (const auto& p : edges) {
        EXPECT_LE(std::abs(p.x), 5.01f);
        EXPECT_LE(std::abs(p.z), 5.01f);
        // Half of the 0.1 thickness puts the top at 0.05, and the lift adds another 0.05. With the
        // tolerance, heights from -0.2 to 0.4 pass.
        EXPECT_NEAR(p.y, 0.05f + 0.05f, 0.3f);  // on the floor's top, lifted a little
    }
}

}  // namespace

#pragma once
// `darkhouse play`: the game in a window. The world steps at a fixed frame time (the
// application's target frame rate, 60 by default) paced to real time, so a play is repeatable
// and can be recorded and replayed headless.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine { class World; }

namespace darkhouse {

struct PlayOptions {
    // A scene name in the game's scenes folder, or a scene file (its folder holds the rest);
    // empty: the folder's "Splash", else its first scene by name.
    std::string scene;
    std::filesystem::path scenes;    // the game's scenes folder
    std::filesystem::path assets;
    std::filesystem::path settingsFile;
    std::filesystem::path record;      // write the play as a runner scenario
    std::filesystem::path screenshot;  // write a PNG after `frames` frames, then stop
    int frames = 0;                    // stop after this many frames (0: play until quit)
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;               // no window shown (screenshots, tests)
    bool captureMouse = true;          // mouse look while playing (off: the mouse is a finger)
    std::optional<std::uint32_t> seed;  // default: a new one each play
    std::vector<std::string> traces;    // log trace channels to enable ("scene", "sound", ...)
    bool printLog = true;               // log lines as "frame N LEVEL text" to `out`
    // Called before each frame's events are read (tests push window events from here).
    std::function<void(engine::World&, int frame)> beforeFrame;

    // Replaying a runner scenario in the window (PlayScenario): the world steps exactly as
    // `darkhouse run` steps it, each frame drawn as it goes.
    std::filesystem::path scenario;
    std::vector<long long> screenshotAt;  // world frames to capture
    long long screenshotEvery = 0;        // also every this many frames (0: none)
    std::filesystem::path screenshotPrefix;  // captures go to PREFIX-FRAME.png (default: the scenario's name)
    std::filesystem::path frameTimes;     // a CSV of each frame's step and draw times
    bool unpaced = false;                 // as fast as it draws, not at the scenario's frame time
    bool keepGoing = false;               // as the runner's --keep-going
};

// Returns 0 after a play that ended normally, 1 when it could not start (no window, the scene
// does not load), 2 for bad options.
int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

// Replays `options.scenario` in the window: the runner's steps and checks, its log to `out` and
// its failures to `err`, ending with "N passed, M failed" as `darkhouse run` does; then the
// frame timings to `err`. Returns the runner's exit code (0, 1, 2), or 1 when the window or a
// screenshot fails.
int PlayScenario(const PlayOptions& options, std::ostream& out, std::ostream& err);

// Reads the play command's arguments (after "play") into `options`; "" when fine, else what is
// wrong with them.
std::string ParsePlayArgs(const std::vector<std::string>& args, PlayOptions& options);

// Parses "WxH" into width and height (each 64 to 16384). False when malformed.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace darkhouse

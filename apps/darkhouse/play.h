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
};

// Returns 0 after a play that ended normally, 1 when it could not start (no window, the scene
// does not load), 2 for bad options.
int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

// Reads the play command's arguments (after "play") into `options`; "" when fine, else what is
// wrong with them.
std::string ParsePlayArgs(const std::vector<std::string>& args, PlayOptions& options);

// Parses "WxH" into width and height (each 64 to 16384). False when malformed.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace darkhouse

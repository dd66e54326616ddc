/*
 * Plays the game in a window, either live from the player's input or as a replay of a runner
 * scenario, and parses the options for both. ParsePlayArgs fills a PlayOptions and refuses options
 * that don't fit together; the caller then picks Play or PlayScenario by whether a scenario is
 * named. Play owns its frame loop: events, recording, one fixed step, drawing, pacing.
 * PlayScenario leaves the loop to RunScenario and does its drawing, screenshots and timing in the
 * hook called after a frame. Both open a Window and draw through DrawFrame, so a scenario looks as
 * live play does, apart from the debug overlay.
 */
#include "apps/darkhouse/play.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <ostream>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/captions.h"
#include "apps/darkhouse/debug_overlay.h"
#include "apps/darkhouse/recorder.h"
#include "apps/darkhouse/runner.h"
#include "apps/darkhouse/scenario_format.h"
#include "engine/audio/audio.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "engine/core/strings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/touch_joystick.h"
#include "engine/platform/sdl_audio_backend.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl/gl_scene_renderer.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "game/common/settings_keys.h"
#include "game/hud/ui_manager.h"

namespace darkhouse {

namespace fs = std::filesystem;

// Reads text such as "1280x720" into 1280 and 720. The outputs are written only on success, so a
// refused text leaves the caller's size as it was.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    // Both sides of the x must hold something: "x720" and "1280x" fail here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // Only the first x is exempt from the digit test, so "1x2x3" fails on its second one, and
    // signs and spaces fail as well.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    // At most five digits a side, so the largest number stoi sees is 99999 and it can't throw for
    // being out of range.
    if (x > 5 || text.size() - x - 1 > 5) return false;
    const int w = std::stoi(text.substr(0, x)), h = std::stoi(text.substr(x + 1));
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

namespace {

// Parses an unsigned decimal and tests it against lo and hi, both inclusive. Ten digits are enough
// for the largest seed, 4294967295, and far too few to overflow stoll. When the number is merely
// out of range, v has been written although the result is false, so callers must not use it then.
bool ParseCount(const std::string& text, long long lo, long long hi, long long& v) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    v = std::stoll(text);
    return v >= lo && v <= hi;
}

}  // namespace

// Returns an empty string on success, otherwise the reason for the refusal. opt is filled as the
// arguments are read, so after a refusal it may be half changed and shouldn't be used.
std::string ParsePlayArgs(const std::vector<std::string>& args, PlayOptions& opt) {
    // These remember that an option was given where the value alone can't tell: settingsFile, for
    // one, already holds the caller's default. The combination checks after the loop rely on them.
    bool settingsGiven = false, seedGiven = false, shotOptions = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Options that take a value are gathered in one test, so the check for a missing value and
        // the step past it are written once. A new one needs its name here and a branch of its own
        // below; without the branch it would fall to the last else and be read as a size.
        if (a == "--settings" || a == "--record" || a == "--screenshot" || a == "--frames" || a == "--size" || a == "--seed" ||
            a == "--trace" || a == "--scenario" || a == "--screenshot-at" || a == "--screenshot-every" ||
            a == "--screenshot-prefix" || a == "--frame-times") {
            if (!hasValue || args[i + 1].empty()) return a + " needs a value";
            const std::string v = args[++i];
            long long n = 0;
            if (a == "--settings") {
                opt.settingsFile = v;
                settingsGiven = true;
            } else if (a == "--record") opt.record = v;
            else if (a == "--screenshot") opt.screenshot = v;
            else if (a == "--scenario") opt.scenario = v;
            else if (a == "--screenshot-prefix") { opt.screenshotPrefix = v; shotOptions = true; }
            else if (a == "--frame-times") opt.frameTimes = v;
            else if (a == "--trace") {
                for (auto& t : engine::Split(v, ','))
                    if (!t.empty()) opt.traces.push_back(t);
            } else if (a == "--screenshot-at") {
                for (auto& t : engine::Split(v, ',')) {
                    // An empty piece fails ParseCount, so unlike the --trace names these numbers
                    // can't be left blank between commas.
                    if (!ParseCount(t, 1, kMaxStepFrames * 1000, n))
                        return "--screenshot-at takes frame numbers of 1 or more, comma-separated, not \"" + t + "\"";
                    // Kept in the order given, with several options adding up; PlayScenario sorts
                    // its own copy before searching it.
                    opt.screenshotAt.push_back(n);
                }
                shotOptions = true;
            } else if (a == "--screenshot-every") {
                if (!ParseCount(v, 1, 10000000, n)) return "--screenshot-every takes a count of frames of 1 or more, not \"" + v + "\"";
                opt.screenshotEvery = n;
                shotOptions = true;
            } else if (a == "--frames") {
                if (!ParseCount(v, 1, 10000000, n)) return "--frames takes a count of 1 or more, not \"" + v + "\"";
                opt.frames = int(n);
            } else if (a == "--seed") {
                // The upper bound is the largest 32-bit unsigned value, so the cast below loses
                // nothing.
                if (!ParseCount(v, 0, 4294967295LL, n)) return "--seed takes a number from 0 to 4294967295, not \"" + v + "\"";
                opt.seed = std::uint32_t(n);
                seedGiven = true;
            } else if (!ParseSize(v, opt.width, opt.height)) {
                return "--size takes WIDTHxHEIGHT (64 to 16384 each), such as 1280x720, not \"" + v + "\"";
            }
        } else if (a == "--fullscreen") {
            opt.fullscreen = true;
        } else if (a == "--unpaced") {
            opt.unpaced = true;
        } else if (a == "--keep-going") {
            opt.keepGoing = true;
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (opt.scene.empty()) {
            opt.scene = a;
        } else {
            return "one scene at a time (\"" + opt.scene + "\", then \"" + a + "\")";
        }
    }
    // Options that depend on each other are checked only now, after the whole line is read, so
    // their order on it doesn't matter.
    if (!opt.scenario.empty()) {
        // The scenario names its scenes, seed and settings, and runs to its own end.
        if (!opt.scene.empty()) return "--scenario plays the scenario's own start scene, not \"" + opt.scene + "\"";
        // frames can serve as its own "was given" flag: ParseCount refuses 0, so a nonzero value
        // must have come from the option.
        if (!opt.record.empty() || !opt.screenshot.empty() || opt.frames)
            return "--scenario runs to the scenario's end: use --screenshot-at or --screenshot-every, not --record, --screenshot or --frames";
        if (settingsGiven) return "--scenario keeps its settings in a private store, as run does (no --settings)";
        if (seedGiven) return "--scenario uses the scenario's own seed (no --seed)";
        // Leaves before the checks below, which are for live play and would refuse the very
        // options a scenario allows.
        return "";
    }
    if (shotOptions || opt.unpaced || opt.keepGoing || !opt.frameTimes.empty())
        return "--screenshot-at, --screenshot-every, --screenshot-prefix, --frame-times, --unpaced and --keep-going need --scenario FILE";
    if (!opt.screenshot.empty() && opt.frames == 0) return "--screenshot needs --frames N (the frame to capture)";
    // A screenshot run needs nobody watching. The hidden window also turns off vsync and pacing in
    // Play, so the frames up to the captured one go by as fast as they can be drawn.
    if (!opt.screenshot.empty()) {
        opt.hidden = true;
        opt.captureMouse = false;
    }
    if (!opt.record.empty() && !opt.screenshot.empty() && opt.record == opt.screenshot)
        return "--record and --screenshot name the same file";
    return "";
}

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Read again for each drawn frame, so a changed brightness or field of view shows at once. Both
// are clamped first, which keeps a stray value in the settings file from giving an unusable
// picture. The field of view is passed as a difference from the default: a setting 10 above it
// gives 10.
engine::SceneLook LookFromSettings(engine::World& w) {
    engine::SceneLook look;
    look.brightness = std::clamp(w.settings().GetFloat(game::SettingsKeys::Brightness, game::SettingsKeys::BrightnessDefault), 0.2f, 3.0f);
    const float fov = std::clamp(w.settings().GetFloat(game::SettingsKeys::FieldOfView, game::SettingsKeys::FieldOfViewDefault), 40.0f, 110.0f);
    look.fieldOfViewOffset = fov - game::SettingsKeys::FieldOfViewDefault;
    return look;
}

// The on-screen joysticks while a finger holds them: the ring where it went down, the knob under it.
void DrawJoysticks(engine::World& w, engine::GlUiRenderer& ui, int width, int height) {
    // Begin is called once, and only when a stick is really going to be drawn; with no finger down
    // the UI renderer isn't touched.
    bool begun = false;
    for (engine::TouchJoystick* j : w.FindObjectsOfType<engine::TouchJoystick>()) {
        // A negative fingerId means that no finger holds the stick.
        if (!j->isActiveAndEnabled() || j->fingerId() < 0) continue;
        const engine::Touch* t = w.get<engine::Input>().FindTouch(j->fingerId());
        // The stick may still name a finger that the input no longer lists, so the pointer is
        // tested before use.
        if (!t) continue;
        if (!begun) ui.Begin(width, height);
        begun = true;
        const engine::Vec2 o = j->origin();
        const float r = j->radius;
        ui.DrawSprite("joystick_ring", engine::Rect(o.x - r, o.y - r, 2 * r, 2 * r), {1, 1, 1, 0.5f});
        engine::Vec2 knob = t->position - o;
        // Holds the knob's centre on or inside the ring: with a radius of 100 and the finger 300
        // to the right, the offset is scaled by 100/300 to 100. The division is only reached when
        // the length is greater than r, so it isn't zero.
        if (glm::length(knob) > r) knob *= r / glm::length(knob);
        // The knob is 0.8 r wide, and taking off 0.4 r centres it on the clamped point.
        ui.DrawSprite("joystick_knob", engine::Rect(o.x + knob.x - r * 0.4f, o.y + knob.y - r * 0.4f, r * 0.8f, r * 0.8f),
                      {1, 1, 1, 0.7f});
    }
}

void DrawCaptions(engine::World& w, engine::GlUiRenderer& ui, int width, int height) {
    // The fallback of 1 leaves captions on until the setting is stored as 0.
    if (w.settings().GetInt(game::SettingsKeys::Captions, 1) == 0) return;
    const auto captions = CurrentCaptions(w);
    if (captions.empty()) return;
    ui.Begin(width, height);
    // The text grows with the window, 22.5 pixels at a height of 720 and 33.75 at 1080. Below 448
    // the floor of 14 takes over to keep it readable.
    const float px = std::max(14.0f, float(height) / 32), lineH = px * 1.4f;
    float y = float(height) * 0.06f;
    // Walks backwards: the last caption takes the first row, at 6% of the height, and earlier ones
    // follow at larger y.
    for (auto it = captions.rbegin(); it != captions.rend(); ++it) {
        const engine::Vec2 size = ui.MeasureText(*it, px);
        // The box reaches 10 pixels past the text on either side and is lineH + 8 high. Rows
        // advance by lineH + 10, which leaves 2 pixels between neighbouring boxes.
        const engine::Rect r((float(width) - size.x) * 0.5f - 10, y - 4, size.x + 20, lineH + 8);
        ui.FillRect(r, {0, 0, 0, 0.6f});
        ui.DrawText(*it, r, px, engine::TextAnchor::MiddleCenter, {1, 1, 1, 1});
        y += lineH + 10;
    }
}

// What the player sees of one frame: the scene, the HUD, the touch sticks and the captions.
void DrawFrame(engine::World& w, engine::GlSceneRenderer& scene, engine::GlUiRenderer& ui, int width, int height) {
    // The scene has to come first, since the HUD, sticks and captions are laid over it in that
    // order.
    scene.Draw(w, width, height, LookFromSettings(w));
    ui.Draw(w, width, height);
    DrawJoysticks(w, ui, width, height);
    DrawCaptions(w, ui, width, height);
}

// The window with its scene and UI renderers; false, with the reason on `err`, when any
// of them cannot start.
struct Window {
    // Declared first so that it is destroyed last: members go in reverse order, and the renderers
    // need the platform's GL context while they release their resources.
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::GlSceneRenderer> scene;
    std::unique_ptr<engine::GlUiRenderer> ui;

    bool Open(const engine::WindowOptions& wo, const fs::path& assets, const char* offscreenHint, std::ostream& err) {
        std::string error;
        platform = engine::SdlPlatform::Open(wo, error);
        if (!platform) {
            err << "darkhouse: play: " << error << "\n";
            // The hint is printed only when none of the three variables is set, where a missing
            // display is the likely reason.
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
                err << "darkhouse: play: no display here; SDL_VIDEODRIVER=offscreen draws without one" << offscreenHint << "\n";
            return false;
        }
        scene = engine::GlSceneRenderer::Create(error);
        // The UI renderer isn't tried once the scene renderer has failed, so `error` still holds
        // the first failure's reason.
        ui = scene ? engine::GlUiRenderer::Create(assets, error) : nullptr;
        if (!scene || !ui) {
            err << "darkhouse: play: the renderer cannot start: " << error << "\n";
            return false;
        }
        scene->SetAssetFolder(assets);
        return true;
    }
};

}  // namespace

// Returns 2 when no scene can be found to start with, 1 when the window, the scene, the screenshot
// or the recording fails, and 0 otherwise. Closing the window is a normal end.
int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    // The scene: a name in the game's folder, or a file whose folder holds the rest.
    fs::path scenes = options.scenes;
    std::string start = options.scene;
    std::error_code ec;
    // The extension decides between file and name: "house/Level1.json" gives the folder "house"
    // and the scene "Level1", while plain "Level1" is looked up in the game's folder.
    if (fs::path(start).extension() == ".json") {
        if (!fs::is_regular_file(start, ec)) {
            err << "darkhouse: play: scene file " << start << " not found\n";
            return 2;
        }
        scenes = fs::path(start).parent_path();
        // A bare file name has an empty parent path, which stands for the current folder.
        if (scenes.empty()) scenes = ".";
        start = fs::path(options.scene).stem().string();
    }
    if (start.empty()) {
        // The game's first scene: the splash when there is one, else the first by name.
        std::vector<std::string> names;
        // The error_code forms make a missing or unreadable folder end the loop with no names,
        // reported below, instead of throwing. Scenario files are passed over by their inner
        // extension: the stem of "level1.scenario.json" is "level1.scenario".
        for (auto it = fs::directory_iterator(scenes, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json" && it->path().stem().extension() != ".scenario")
                names.push_back(it->path().stem().string());
        // Directory order is unspecified, so sorting makes the choice of the first scene the same
        // on each machine.
        std::sort(names.begin(), names.end());
        if (std::find(names.begin(), names.end(), "Splash") != names.end()) start = "Splash";
        else if (!names.empty()) start = names.front();
    }
    if (start.empty()) {
        err << "darkhouse: play: no scene named (the game's scenes folder " << scenes.string() << " has none yet)\n";
        return 2;
    }

    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.hidden = options.hidden;
    wo.vsync = !options.hidden;
    std::string error;
    Window window;
    if (!window.Open(wo, options.assets, " (with --screenshot FILE --frames N)", err)) return 1;
    auto& platform = window.platform;
    auto& sceneRenderer = window.scene;
    auto& uiRenderer = window.ui;

    // Without --seed the clock supplies one, masked to 31 bits. The same value goes to the world
    // and to the recorder, so a recording carries the seed the play really used.
    const std::uint32_t seed = options.seed ? *options.seed
                                            : std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    BootOptions boot;
    boot.seed = seed;
    boot.scenes = scenes;
    boot.assets = options.assets;
    boot.settingsFile = options.settingsFile;
    boot.traces = options.traces;
    // A plain pointer: window still owns the platform. It is declared before world, so the world
    // is torn down while the platform still exists.
    boot.platform = platform.get();
    bool printing = options.printLog;  // tearing the world down is not part of the play
    // Holds out and printing by reference. printing is declared before world for that reason:
    // lines logged while the world is torn down still reach this function and read the flag.
    boot.logSink = [&out, &printing](const engine::LogEntry& e) {
        if (printing) out << "frame " << e.frame << " " << e.level << " " << e.text << "\n";
    };
    auto world = Boot(boot);
    engine::World& w = *world;
    w.log().SetCapacity(1 << 16);

    // Heard through SDL where a device opens; silent (with a note) where none does.
    if (auto sound = engine::SdlAudioBackend::Open(error)) w.get<engine::Audio>().SetBackend(std::move(sound));
    else err << "darkhouse: play: no sound: " << error << "\n";

    // Read once, before the first scene loads, with 60 used when no positive rate is set. A later
    // change of the target rate alters neither the step nor the pacing.
    const int fps = w.application().targetFrameRate() > 0 ? w.application().targetFrameRate() : 60;
    const float frameTime = 1.0f / float(fps);
    std::optional<Recorder> recorder;
    // Created before the scene loads, so the settings it stores are those the play began with, not
    // what the player changes later.
    if (!options.record.empty()) recorder.emplace(scenes, start, w.settings().ToJson(), seed, frameTime);

    if (!w.scenes().LoadScene(start)) {
        err << "darkhouse: play: the scene " << start << " could not be loaded (see the log)\n";
        // With printLog on, the sink has already printed these entries, so they are repeated on
        // err only when it is off.
        for (const auto& e : w.log().entries())
            if (!options.printLog) err << e.text << "\n";
        printing = false;
        return 1;
    }

    DebugOverlay overlay;
    FrameTimes times;
    bool touchMode = false;
    bool wasFocused = true;
    // The time at which the next frame is due; the pacing at the end of the loop moves it forward.
    double next = platform->Now();
    int frame = 0;
    int result = 0;
    for (;;) {
        if (options.beforeFrame) options.beforeFrame(w, frame);
        // False means the window was closed. Leaving by break, not return, still saves the
        // recording and the settings below.
        if (!platform->PumpEvents(w)) break;
        // Losing focus pauses as a phone's home button would.
        if (wasFocused && !platform->focused()) {
            if (game::UIManager* hud = game::UIManager::Stored(w); hud && !hud->isPaused()) {
                // Losing focus isn't part of the frame's input, so the pause is recorded as a call
                // of its own; a replay would otherwise run on unpaused. It is written before
                // Frame, keeping the order in which the live game sees the two.
                if (recorder) recorder->Call(hud->gameObject().path(), "UIManager", "PauseGame", nullptr);
                hud->PauseGame();
            }
        }
        wasFocused = platform->focused();
        // Must stand between PumpEvents, which gathers this frame's input, and Step, which plays
        // it.
        if (recorder) recorder->Frame(platform->frameInput());

        const auto t0 = std::chrono::steady_clock::now();
        // The step is fixed, whatever time has really passed. A slow machine slows the game
        // instead of lengthening the step, and a recording can be stepped the same way.
        w.Step(frameTime);
        const auto t1 = std::chrono::steady_clock::now();
        ++frame;

        // The window's own keys (not part of the game, so not recorded as actions).
        engine::Input& input = w.get<engine::Input>();
        if (input.GetKeyDown(engine::Key::F11)) platform->SetFullscreen(!platform->fullscreen());
        if (input.GetKeyDown(engine::Key::F1)) touchMode = !touchMode;
        if (input.GetKeyDown(engine::Key::F3)) overlay.Toggle();
        overlay.Update(w);
        // Fetched again and not kept from before the step, because a step may change scenes and
        // with them the HUD.
        game::UIManager* hud = game::UIManager::Stored(w);
        const bool paused = (hud && hud->isPaused()) || w.time().timeScale() == 0;
        // Worked out afresh each frame, so the pointer is freed as soon as the game pauses, focus
        // goes, the overlay opens or F1 turns touch mode on, and is taken again once none of these
        // holds.
        platform->SetMouseCaptured(options.captureMouse && platform->focused() && !touchMode && !paused && !overlay.visible());

        // Asked for each frame, so a resize or a switch to fullscreen is followed without any
        // event handling here.
        const engine::Vec2 size = platform->drawableSize();
        const int width = int(size.x), height = int(size.y);
        DrawFrame(w, *sceneRenderer, *uiRenderer, width, height);
        // Shows the previous frame's times, since this frame's are only set below. The overlay's
        // own drawing counts towards the render time.
        overlay.Draw(w, *sceneRenderer, *uiRenderer, width, height, times);
        const auto t2 = std::chrono::steady_clock::now();
        times.engineMs = Ms(t1 - t0);
        times.renderMs = Ms(t2 - t1);

        // frame has already been raised, so --frames 1 ends with the first stepped frame. Zero
        // means no limit.
        const bool last = options.frames > 0 && frame >= options.frames;
        if (last && !options.screenshot.empty()) {
            glFinish();
            // The pixels are read before SwapBuffers, after which the back buffer's contents are
            // undefined.
            const auto pixels = engine::gl::ReadPixels(width, height);
            if (!engine::gl::WritePng(options.screenshot, pixels, width, height)) {
                err << "darkhouse: play: " << options.screenshot.string() << ": cannot be written\n";
                result = 1;
            }
        }
        platform->SwapBuffers();
        if (last) break;
        if (!options.hidden) {
            // Counts from the planned time, not from now, so small oversleeps don't add up. With
            // 10.0 due and the clock at 10.1 the plan stands and later frames catch up; at 10.4 it
            // is more than 0.25 behind and restarts from the present.
            next += frameTime;
            const double now = platform->Now();
            if (next < now - 0.25) next = now;  // far behind (a stall): start pacing afresh
            platform->SleepUntil(next);
        }
    }
    if (recorder) {
        if (!recorder->Save(options.record, error)) {
            err << "darkhouse: play: the recording cannot be saved: " << error << "\n";
            result = 1;
        } else {
            err << "darkhouse: play: " << recorder->frames() << " frames recorded to " << options.record.string() << "\n";
        }
    }
    // Comes before printing is switched off, so what the save logs is still shown.
    w.settings().Save(&w.log());
    printing = false;
    return result;
}

namespace {

// Thrown from the frame hook when the window is closed mid-replay: unwinds the runner.
struct ReplayClosed {};

// Takes a copy because it sorts. Picks the nearest existing value without interpolating: for ten
// values, p 0.5 gives index 5 and p 0.95 gives 9.05, cut to 9, the largest. The min keeps the
// index inside the list.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

// Replays a scenario with RunScenario in charge of the world and the steps; this function only
// watches through afterFrame. Timings, missing screenshots and the CSV are reported after the run,
// even when the window was closed early.
int PlayScenario(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    engine::WindowOptions wo;
    wo.title = "Darkhouse: " + options.scenario.filename().string();
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.hidden = options.hidden;
    wo.vsync = false;  // paced below, to the scenario's frame time
    Window window;
    if (!window.Open(wo, options.assets, "", err)) return 1;
    auto& platform = window.platform;
    auto& sceneRenderer = window.scene;
    auto& uiRenderer = window.ui;

    std::vector<long long> shots = options.screenshotAt;
    // The hook looks frames up with binary_search, which needs sorted input.
    std::sort(shots.begin(), shots.end());
    fs::path prefix = options.screenshotPrefix;
    if (prefix.empty()) {
        prefix = options.scenario.filename();
        while (prefix.has_extension()) prefix = prefix.stem();  // level1.scenario.json: level1
    }
    struct Timing { long long frame; double stepMs, drawMs; };
    std::vector<Timing> timings;
    std::vector<fs::path> written;
    bool shotFailed = false;
    // Used for pacing alone; the length of the steps is the runner's business. Without a readable
    // numeric frameTime the pace is 1/60 of a second.
    const double frameTime = [&] {
        // The scenario's own frame time, as the runner reads it (checked before the first frame;
        // a file that cannot be read is the runner's to report).
        nlohmann::json doc;
        std::vector<std::string> ignored;
        if (!engine::ReadJsonFile(options.scenario, doc, ignored, engine::SceneLoader::Limits())) return 1.0 / 60;
        return doc.is_object() && doc.contains("frameTime") && doc["frameTime"].is_number() ? doc["frameTime"].get<double>() : 1.0 / 60;
    }();
    double next = platform->Now();
    // Taken before the runner starts, so the first frame's step time also includes booting the
    // world and loading the scene.
    auto lastFrameEnd = std::chrono::steady_clock::now();

    RunnerOptions ro;
    ro.traces = options.traces;
    ro.defaultScenes = options.scenes;
    ro.assets = options.assets;
    ro.keepGoing = options.keepGoing;
    // Hands the runner the window's real drawable size, so the world works with the screen it is
    // drawn on.
    ro.screenSize = platform->drawableSize();
    // Captures this function's locals by reference, so it may only be called while RunScenario,
    // below, is running.
    ro.afterFrame = [&](engine::World& w) {
        const auto t0 = std::chrono::steady_clock::now();
        // The window's own events (closing it); the world's input comes from the scenario alone.
        SDL_PumpEvents();
        SDL_Event e;
        // The quit event is taken out first, because the flush below throws away whatever else is
        // queued; without the flush the unread events would pile up. RunScenario has no stop
        // signal here, hence the exception.
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) throw ReplayClosed{};
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        const engine::Vec2 size = platform->drawableSize();
        const int width = int(size.x), height = int(size.y);
        DrawFrame(w, *sceneRenderer, *uiRenderer, width, height);
        glFinish();  // the draw's whole cost, for the timings
        const auto t1 = std::chrono::steady_clock::now();
        const long long frame = w.frameCount();
        // The step time runs from the end of the previous hook to the start of this one, so it
        // includes the runner's own work between frames as well as the world's step.
        timings.push_back({frame, Ms(t0 - lastFrameEnd), Ms(t1 - t0)});
        // The test for a positive interval comes before the remainder, which would otherwise
        // divide by zero when the option isn't given. An interval of 100 captures frames 100, 200
        // and so on.
        const bool shot = std::binary_search(shots.begin(), shots.end(), frame) ||
                          (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0);
        if (shot) {
            std::ostringstream name;
            // Pads the number to six digits so that the files sort by frame: the prefix
            // "out/level1" at frame 42 gives out/level1-000042.png.
            name << prefix.filename().string() << "-" << std::setw(6) << std::setfill('0') << frame << ".png";
            const fs::path file = prefix.parent_path() / name.str();
            if (engine::gl::WritePng(file, engine::gl::ReadPixels(width, height), width, height)) {
                written.push_back(file);
            } else {
                err << "darkhouse: play: " << file.string() << ": cannot be written\n";
                shotFailed = true;
            }
        }
        platform->SwapBuffers();
        if (!options.unpaced && !options.hidden) {
            next += frameTime;
            const double now = platform->Now();
            if (next < now - 0.25) next = now;  // far behind: pace afresh
            platform->SleepUntil(next);
        }
        // Taken after the sleep, so waiting for the next frame isn't counted as step time.
        lastFrameEnd = std::chrono::steady_clock::now();
    };

    int code = 0;
    try {
        code = RunScenario(options.scenario, ro, out, err);
    } catch (const ReplayClosed&) {
        err << "darkhouse: play: the window was closed at frame " << (timings.empty() ? 0 : timings.back().frame) << "\n";
        code = 1;
    }
    // A requested frame the run never reached is a missing screenshot, not a quiet gap.
    for (long long f : shots)
        if (timings.empty() || f > timings.back().frame) {
            err << "darkhouse: play: no screenshot at frame " << f << ": the run ended at frame "
                << (timings.empty() ? 0 : timings.back().frame) << "\n";
            shotFailed = true;
        }

    if (!timings.empty()) {
        std::vector<double> draw, step;
        for (const auto& t : timings) {
            draw.push_back(t.drawMs);
            step.push_back(t.stepMs);
        }
        double sum = 0;
        for (double d : draw) sum += d;
        const double mean = sum / double(draw.size());
        const engine::Vec2 size = platform->drawableSize();
        // The fps figure is 1000 divided by the mean draw time, so 8 ms gives 125.0. It measures
        // drawing alone, not the paced rate on screen, and a mean of zero is shown as 0.0 to avoid
        // the division.
        err << std::fixed << std::setprecision(2) << "darkhouse: play: " << timings.size() << " frames drawn at " << int(size.x) << "x"
            << int(size.y) << " on " << platform->glRenderer() << ": draw ms mean " << mean << ", median " << Percentile(draw, 0.5)
            << ", 95% " << Percentile(draw, 0.95) << ", worst " << Percentile(draw, 1.0) << " (" << std::setprecision(1)
            << (mean > 0 ? 1000.0 / mean : 0.0) << " fps by the mean); world step ms median " << std::setprecision(2)
            << Percentile(step, 0.5) << "\n" << std::defaultfloat;
    }
    if (!written.empty()) err << "darkhouse: play: " << written.size() << " screenshots, the first " << written.front().string() << "\n";
    if (!options.frameTimes.empty()) {
        // A failed open leaves the stream in its failed state, where writes do nothing, so the
        // single test after the loop covers opening as well as writing.
        std::ofstream csv(options.frameTimes);
        csv << "frame,step_ms,draw_ms\n";
        for (const auto& t : timings) csv << t.frame << "," << t.stepMs << "," << t.drawMs << "\n";
        if (!csv) {
            err << "darkhouse: play: " << options.frameTimes.string() << ": cannot be written\n";
            shotFailed = true;
        }
    }
    // The scenario's own result comes first; a failed screenshot or CSV turns only an otherwise
    // successful run into 1.
    return code != 0 ? code : (shotFailed ? 1 : 0);
}

}  // namespace darkhouse

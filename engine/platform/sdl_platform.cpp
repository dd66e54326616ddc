/*
 * Runs the desktop window and turns its SDL events into the world's input. PumpEvents drains the
 * event queue into member state (keys, fingers, pointer, mouse deltas), BuildFrameInput packs that
 * state into one JSON object and resets its per-frame part, and ApplyScriptedInput feeds the
 * result to the world, so live input takes the same path as scripted input. A free mouse acts as a
 * finger with the id kMouseFinger, while a captured one reports motion and a button. Positions are
 * drawable pixels from the bottom-left corner.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_service.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Scancodes, so WASD stays where it is on every keyboard layout.
std::optional<Key> KeyOf(SDL_Scancode sc) {
    // Letters, 1 to 9 and F1 to F12 are mapped by offset, which needs Key to list each run in the
    // same unbroken order as SDL: D is three past A in both. SDL places 0 after 9, so it has its
    // own case below.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        default: return std::nullopt;
    }
}

}  // namespace

struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    Uint64 start = 0;
    // SDL's 64-bit finger ids, as the small ids Input gives out.
    std::unordered_map<SDL_FingerID, int> fingers;
    // Counts up with each touch. PumpEvents takes it modulo kMouseFinger, so a touch cannot get
    // the mouse's id.
    int nextFinger = 0;

    // Window points to drawable pixels, origin bottom-left.
    Vec2 FromWindow(int x, int y) const {
        // On a high-DPI display a point covers several pixels. In a window of 800x600 points and
        // 1600x1200 pixels, (100, 50) becomes (200, 1100). The starting values and the tests below
        // keep the division away from zero.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const float sx = float(dw) / float(ww > 0 ? ww : 1), sy = float(dh) / float(wh > 0 ? wh : 1);
        return {float(x) * sx, float(dh) - float(y) * sy};
    }
    // SDL gives finger positions as fractions of the window from its top-left corner: with
    // 1600x1200 pixels, (0.25, 0.25) becomes (400, 900).
    Vec2 FromFinger(float x, float y) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {x * float(dw), (1 - y) * float(dh)};
    }
};

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowOptions& options, std::string& error) {
    // Touches are touches and the mouse is the mouse: no made-up events of the other kind.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("the window system cannot start: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes must be set before the window and context are created, or they have no
    // effect on them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    // From here on a failure must undo the earlier steps by hand: Impl has no destructor that
    // frees the window or context.
    if (!impl->window) {
        error = std::string("the window cannot be made: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return nullptr;
    }
    impl->gl = SDL_GL_CreateContext(impl->window);
    if (!impl->gl) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return nullptr;
    }
    // The swap interval set further down applies to the current context.
    SDL_GL_MakeCurrent(impl->window, impl->gl);
    impl->start = SDL_GetPerformanceCounter();
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(std::move(impl)));
    p->fullscreen_ = options.fullscreen;
    // Fails harmlessly where the driver has no swap control (Xvfb, offscreen).
    p->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // A driver may wait for the display by default, so turning that off takes a call as well.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return p;
}

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlPlatform::~SdlPlatform() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // The context goes before its window, and the subsystems last.
    SDL_GL_DeleteContext(impl_->gl);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

Vec2 SdlPlatform::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

double SdlPlatform::Now() const {
    return double(SDL_GetPerformanceCounter() - impl_->start) / double(SDL_GetPerformanceFrequency());
}

void SdlPlatform::SleepUntil(double seconds) {
    // Sleep in whole milliseconds, then spin the last one for an even pace.
    for (double left = seconds - Now(); left > 0; left = seconds - Now()) {
        // With 16.5 ms left this sleeps 15 ms, then the loop reads the clock again. At 2 ms or
        // less it busy-waits, because SDL_Delay may overshoot. A time already past returns at
        // once.
        if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000));
    }
}

void SdlPlatform::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

void SdlPlatform::OpenAddress(const std::string& url) { SDL_OpenURL(url.c_str()); }

void SdlPlatform::SetFullscreen(bool on) {
    // Recorded only when SDL agrees, so a refused switch leaves fullscreen_ as it was.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void SdlPlatform::SetMouseCaptured(bool on) {
    if (on == captured_) return;
    // The free mouse's finger lifts, the captured mouse's button lets go.
    FingerUp(kMouseFinger, pointer_);
    buttonDown_ = false;
    // Under drivers without relative mode (offscreen) the state is still kept: the mouse
    // acts as a mouse, not a finger.
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    captured_ = on;
}

std::string SdlPlatform::glRenderer() const {
    // glGetString returns null on failure, from which a std::string must not be built.
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

// keys_ holds what is down now, tapped_ what went down since the last frame. A release leaves
// tapped_ alone, so a key pressed and let go within one pump still shows for one frame.
void SdlPlatform::HoldKey(Key key, bool down) {
    auto it = std::find(keys_.begin(), keys_.end(), key);
    if (down) {
        if (it == keys_.end()) keys_.push_back(key);
        if (std::find(tapped_.begin(), tapped_.end(), key) == tapped_.end()) tapped_.push_back(key);
    } else if (it != keys_.end()) {
        keys_.erase(it);
    }
}

// Skips lifted fingers, so an id can go down again while its earlier touch still waits to be
// reported. The pointer is valid only until fingers_ next changes.
SdlPlatform::Finger* SdlPlatform::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id && !f.lifted) return &f;
    return nullptr;
}

void SdlPlatform::FingerDown(int id, Vec2 at) {
    // A second press of a held id is ignored, which keeps at most one unlifted record per id.
    if (FindFinger(id)) return;
    fingers_.push_back({id, at, false});
}

void SdlPlatform::FingerMove(int id, Vec2 at) {
    if (Finger* f = FindFinger(id)) f->position = at;
}

void SdlPlatform::FingerUp(int id, Vec2 at) {
    Finger* f = FindFinger(id);
    if (!f) return;
    // A finger that no frame has shown yet is kept and marked lifted instead, so that a quick tap
    // is not lost; BuildFrameInput reports it once and then removes it.
    if (f->reported) {
        // Left out of the next script, it ends there.
        fingers_.erase(fingers_.begin() + (f - fingers_.data()));
        return;
    }
    f->position = at;
    f->lifted = true;
}

// Called on focus loss so that nothing stays held while the window is in the background. With the
// id map emptied too, later events of a touch already under way are ignored. The pointer position
// and the capture state remain.
void SdlPlatform::ReleaseEverything() {
    keys_.clear();
    tapped_.clear();
    fingers_.clear();
    impl_->fingers.clear();
    buttonDown_ = buttonTapped_ = false;
    motion_ = scroll_ = Vec2(0, 0);
}

// Call once per frame: it consumes the taps, deltas and lifted fingers it reports. The pointer is
// written each time, the other entries only when there is something to tell.
json SdlPlatform::BuildFrameInput() {
    json in = json::object();
    // Held keys come first, then those tapped and already released, without duplicates.
    std::vector<Key> keys = keys_;
    for (Key k : tapped_)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    if (!keys.empty()) {
        json names = json::array();
        for (Key k : keys) names.push_back(KeyName(k));
        in["keys"] = names;
    }
    // buttonTapped_ makes a click that began and ended within one pump count as down for this
    // frame.
    in["pointer"] = {{"position", {pointer_.x, pointer_.y}}, {"down", buttonDown_ || buttonTapped_}};
    if (motion_ != Vec2(0, 0)) in["mouse"] = {motion_.x, motion_.y};
    if (scroll_ != Vec2(0, 0)) in["scroll"] = {scroll_.x, scroll_.y};
    if (!fingers_.empty()) {
        json touches = json::array();
        for (auto& f : fingers_) {
            touches.push_back({{"id", f.id}, {"position", {f.position.x, f.position.y}}});
            // Once shown, the finger can be dropped as soon as it lifts.
            f.reported = true;
        }
        in["touches"] = touches;
    }
    // What went up during the pump was shown held for this frame; next frame it is gone.
    tapped_.clear();
    buttonTapped_ = false;
    motion_ = scroll_ = Vec2(0, 0);
    // Must follow the loop above, which has just shown these fingers for their only frame.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }), fingers_.end());
    return in;
}

bool SdlPlatform::PumpEvents(World& world) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    ReleaseEverything();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is ignored, so holding a key counts as a single press.
                if (auto k = KeyOf(e.key.keysym.scancode); k && !e.key.repeat) HoldKey(*k, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION: {
                // Skips mouse events that SDL made up from touches; those arrive as finger events.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (captured_) {
                    // Deltas add up over the pump: moves of 3 and 4 report 7. SDL's y grows
                    // downward, hence the minus.
                    motion_ += Vec2(float(e.motion.xrel), -float(e.motion.yrel));
                } else {
                    pointer_ = impl_->FromWindow(e.motion.x, e.motion.y);
                    FingerMove(kMouseFinger, pointer_);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (captured_) {
                    buttonDown_ = down;
                    // Remembered apart from buttonDown_, which a release in the same pump would
                    // clear.
                    if (down) buttonTapped_ = true;
                } else {
                    // The press may come without a motion event before it, so the position is
                    // taken from the click itself.
                    pointer_ = impl_->FromWindow(e.button.x, e.button.y);
                    if (down) FingerDown(kMouseFinger, pointer_);
                    else FingerUp(kMouseFinger, pointer_);
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                scroll_ += Vec2(e.wheel.preciseX, e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN: {
                const int id = impl_->nextFinger++ % kMouseFinger;
                // Overwrites any stale entry for the same SDL finger.
                impl_->fingers[e.tfinger.fingerId] = id;
                FingerDown(id, impl_->FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION:
                if (auto it = impl_->fingers.find(e.tfinger.fingerId); it != impl_->fingers.end())
                    FingerMove(it->second, impl_->FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (auto it = impl_->fingers.find(e.tfinger.fingerId); it != impl_->fingers.end()) {
                    FingerUp(it->second, impl_->FromFinger(e.tfinger.x, e.tfinger.y));
                    // Erased on lift, so the next touch gets a fresh small id even if SDL reuses
                    // its own.
                    impl_->fingers.erase(it);
                }
                break;
            default: break;
        }
    }
    const Vec2 size = drawableSize();
    // Compared each frame rather than on resize events, so any change of the drawable size is
    // noticed, and an unchanged size sets nothing.
    if (size != world.get<Input>().screenSize()) world.get<Input>().SetScreenSize(size);
    if (size != world.get<UI>().screenSize()) world.get<UI>().SetScreenSize(size);
    // A captured mouse stays at the crosshair.
    if (captured_) pointer_ = size * 0.5f;
    frameInput_ = BuildFrameInput();
    // Applied even when quitting, so the input of the last pump still reaches the world.
    ApplyScriptedInput(world, frameInput_);
    return !quit && !world.application().quitRequested();
}

}  // namespace engine

#pragma once
// The desktop window on SDL2: a resizable window with an OpenGL 3.3 core context (functions
// through libepoxy), vsync when the driver allows it, and the event pump feeding the world's
// Input: keys, mouse buttons, motion and wheel, and real touches (SDL finger events).
//
// The mouse has two modes. Captured (relative mode, while playing): motion turns the view
// through "Mouse X"/"Mouse Y" and the buttons are mouse buttons. Free: the left button acts as
// a finger (touch kMouseFinger), so it drives the on-screen touch controls and the HUD exactly
// as a touch would.
//
// Each pump turns what happened into that frame's input script (engine/input/scripted_input.h)
// and applies it: keys held (or pressed and let go since the last frame), the pointer, mouse
// motion and wheel, and the fingers down. The same script replayed headless gives the same
// input, which is how a play is recorded (frameInput()).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

#include "engine/platform/platform.h"

namespace engine {

struct WindowOptions {
    std::string title = "Darkhouse";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // screenshots and benchmarks draw without showing the window
};

class SdlPlatform final : public Platform {
public:
    // The finger id the free mouse plays.
    static constexpr int kMouseFinger = 1000;

    // Null, with `error` set, when SDL's video or the GL context cannot start.
    static std::unique_ptr<SdlPlatform> Open(const WindowOptions& options, std::string& error);
    ~SdlPlatform() override;

    const char* name() const override { return "sdl"; }
    Vec2 drawableSize() const override;
    bool PumpEvents(World& world) override;
    bool focused() const override { return focused_; }
    double Now() const override;
    void SleepUntil(double seconds) override;
    bool hasGlContext() const override { return true; }
    void SwapBuffers() override;
    void OpenAddress(const std::string& url) override;

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // Captured mouse (relative mode) or free mouse (a finger).
    bool mouseCaptured() const { return captured_; }
    void SetMouseCaptured(bool on);
    bool vsync() const { return vsync_; }
    // The GL driver's renderer string ("llvmpipe ..." on the software renderer).
    std::string glRenderer() const;
    // The input script the last pump applied.
    const nlohmann::json& frameInput() const { return frameInput_; }

private:
    struct Impl;
    struct Finger {
        int id = 0;
        Vec2 position{0, 0};
        bool lifted = false;    // lifted before any frame showed it down: shown for one frame
        bool reported = false;  // a frame's script has shown it down
    };
    explicit SdlPlatform(std::unique_ptr<Impl> impl);
    void HoldKey(Key key, bool down);
    Finger* FindFinger(int id);
    void FingerDown(int id, Vec2 at);
    void FingerMove(int id, Vec2 at);
    void FingerUp(int id, Vec2 at);
    void ReleaseEverything();
    nlohmann::json BuildFrameInput();

    std::unique_ptr<Impl> impl_;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool captured_ = false;
    bool vsync_ = false;
    std::vector<Key> keys_, tapped_;
    std::vector<Finger> fingers_;
    Vec2 pointer_{0, 0}, motion_{0, 0}, scroll_{0, 0};
    bool buttonDown_ = false, buttonTapped_ = false;
    nlohmann::json frameInput_;
};

}  // namespace engine

#pragma once
// The desktop window on SDL2: a resizable window with an OpenGL 3.3 core context (functions
// through libepoxy), vsync when the driver allows it, and the event pump feeding the world's
// Input: keys, mouse buttons, motion and wheel, and real touches (SDL finger events).
//
// The mouse has two modes. Captured (relative mode, while playing): motion turns the view
// through "Mouse X"/"Mouse Y" and the buttons are mouse buttons. Free: the left button acts as
// a finger (touch kMouseFinger), so it drives the on-screen touch controls and the HUD exactly
// as a touch would.
#include <memory>
#include <string>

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

private:
    struct Impl;
    explicit SdlPlatform(std::unique_ptr<Impl> impl);
    void FeedMouseAsFinger(World& world, int phase, Vec2 at);

    std::unique_ptr<Impl> impl_;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool captured_ = false;
    bool vsync_ = false;
    bool mouseFingerDown_ = false;
};

}  // namespace engine

#pragma once
// What the engine needs from the machine it runs on: a window whose events feed the world's
// Input, a clock, a GL context to draw into and a way to open a web address. The headless form
// stands in for all of it (tests, the runner, the checker); the SDL form is the desktop window
// (engine/platform/sdl_platform.h, library dh_platform_sdl). A web form can sit beside them.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;

class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* name() const = 0;

    // ---- window ----
    // Pixels the frame is drawn into (the window's drawable size; a fixed size headless).
    virtual Vec2 drawableSize() const = 0;
    // Hands the events that came since the last call to the world's Input (and the screen
    // size to Input and UI). False once the user asked to quit (or the world's application did).
    virtual bool PumpEvents(World& world) = 0;
    // Whether the window has the keyboard; focus loss pauses the HUD as a phone's home button.
    virtual bool focused() const { return true; }

    // ---- clock ----
    // Seconds since the platform started; only the front end's frame pacing reads it, never
    // game logic.
    virtual double Now() const = 0;
    virtual void SleepUntil(double seconds) = 0;

    // ---- GL ----
    virtual bool hasGlContext() const { return false; }
    virtual void SwapBuffers() {}

    // ---- addresses ----
    // Hands an http(s) address to the system, never through a shell. Application::OpenURL has
    // already refused any other scheme.
    virtual void OpenAddress(const std::string& url) = 0;

    // Makes this platform the world's: the address opener and the screen size.
    void Attach(World& world);
};

// No window, no sound device, a clock that moves only when told to.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(Vec2 size = {1280, 720}) : size_(size) {}
    const char* name() const override { return "headless"; }
    Vec2 drawableSize() const override { return size_; }
    bool PumpEvents(World& world) override;
    double Now() const override { return now_; }
    void SleepUntil(double seconds) override {
        if (seconds > now_) now_ = seconds;
    }
    void Advance(double seconds) { now_ += seconds; }
    // Recorded, never opened.
    void OpenAddress(const std::string& url) override { opened_.push_back(url); }
    const std::vector<std::string>& openedAddresses() const { return opened_; }

private:
    Vec2 size_;
    double now_ = 0;
    std::vector<std::string> opened_;
};

}  // namespace engine

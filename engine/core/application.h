#pragma once
// Application services: frame rate target, screen sleep, graphics quality, external addresses.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Log;

class Application {
public:
    explicit Application(Log& log) : log_(log) {}

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool keepScreenOn() const { return keepScreenOn_; }
    void SetKeepScreenOn(bool on) { keepScreenOn_ = on; }

    const std::vector<std::string>& qualityNames() const { return qualityNames_; }
    int qualityLevel() const { return qualityLevel_; }
    // Levels outside the list are clamped to it.
    void SetQualityLevel(int level);

    // Opens an http or https address; anything else is refused with a warning. Every opened
    // address is recorded (and traced under "url"); the desktop app installs an opener that
    // hands the address to the system without a shell.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void SetUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
    static bool IsWebAddress(const std::string& url);

    // Asks the program to end: the desktop front end honours the flag after the frame; the
    // headless runner only logs the request ("Quit requested", once).
    void Quit();
    bool quitRequested() const { return quitRequested_; }

private:
    Log& log_;
    int targetFrameRate_ = -1;
    bool keepScreenOn_ = false;
    std::vector<std::string> qualityNames_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int qualityLevel_ = 3;
    std::vector<std::string> openedUrls_;
    std::function<void(const std::string&)> opener_;
    bool quitRequested_ = false;
};

}  // namespace engine

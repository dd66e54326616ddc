#pragma once
// Game and real clocks. Game time runs at `timeScale`; real time does not.

namespace engine {

class Log;

class Time {
public:
    explicit Time(Log& log) : log_(log) {}

    float timeScale() const { return timeScale_; }
    // Negative scales are clamped to 0. Changes are traced under "time".
    void SetTimeScale(float scale);

    // Inside a fixed step, deltaTime is the fixed step (scaled time, as game code expects).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double fixedTime() const { return fixedTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { if (dt > 0) fixedDeltaTime_ = dt; }
    // Game-time frames longer than this are cut, so a stall cannot run hundreds of steps.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;

    Log& log_;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine

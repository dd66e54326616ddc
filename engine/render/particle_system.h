#pragma once
// A particle effect template, simulated on game time. Headless it tracks how many particles
// live, not where they are: `emissionCount` particles are emitted evenly over `duration`
// (the first at once), each living `startLifetime`. A non-looping system ends by itself
// `duration + startLifetime` after Play; a looping one emits until Stop, after which its
// particles live out. When it is over, `stopAction` can deactivate or destroy its object.
#include <cstdint>
#include <deque>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

class ParticleSystem final : public Behaviour {
public:
    float duration = 1;        // seconds of emission per pass (looping passes last at least 0.05 s)
    bool looping = false;
    float startLifetime = 1;   // seconds each particle lives
    int emissionCount = 10;    // particles per pass (at most 100000, and at most 100000 alive)
    bool playOnAwake = true;   // plays each time the system becomes enabled and active
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Starts from the beginning.
    void Play();
    // Stops emitting; particles already out live their lifetime.
    void Stop();

    // Emitting: from Play until the end of a non-looping pass or Stop.
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return alive_; }
    int particleCount() const { return int(deaths_.size()); }
    // Seconds of game time since Play.
    float time() const { return float(time_); }

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    void Simulate(double dt);
    void Finish();

    double time_ = 0;
    std::uint64_t emitted_ = 0;
    std::deque<double> deaths_;  // when each live particle dies, in order
    bool playing_ = false;
    bool alive_ = false;
};

}  // namespace engine

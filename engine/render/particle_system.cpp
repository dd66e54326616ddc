/*
 * Counts live particles by keeping only their times of death. Play resets the clock, and each
 * Update moves it on through Simulate, which adds the births that are due, drops the dead and
 * detects the end. Finish then runs the stop action, once per Play.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {
// Slack for rounding in the summed time steps, so that an event due exactly now is not put off to
// the next one.
constexpr double kEps = 1e-6;
constexpr int kMaxCount = 100000;
double NonNegative(float v) { return std::isfinite(v) && v > 0 ? double(v) : 0.0; }
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("emissionCount", &ParticleSystem::emissionCount)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("stopAction", &ParticleSystem::stopAction)
        .state("isPlaying", &ParticleSystem::playing_)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    time_ = 0;
    emitted_ = 0;
    deaths_.clear();
    playing_ = true;
    alive_ = true;
    // A step of zero length emits the first particle at once. With zero duration and lifetime it
    // also ends the system, so the stop action can run inside Play.
    Simulate(0);
}

void ParticleSystem::Stop() {
    if (!alive_) return;
    playing_ = false;
    // With particles still out, Simulate calls Finish when the last one dies.
    if (deaths_.empty()) Finish();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(world().time().deltaTime()); }

void ParticleSystem::Simulate(double dt) {
    if (!alive_) return;
    time_ += dt;
    // A looping pass must have some length: at 0 every birth would fall at time 0 and the loop
    // below would never end.
    const double pass = looping ? std::max(NonNegative(duration), 0.05) : NonNegative(duration);
    const double life = NonNegative(startLifetime);
    const std::uint64_t count = std::uint64_t(std::clamp(emissionCount, 0, kMaxCount));
    while (playing_ && count > 0) {
        // With 10 particles over 1 second, emitted_ = 12 gives cycle 1 and i = 2, a birth at 1.2
        // seconds.
        const std::uint64_t cycle = emitted_ / count, i = emitted_ % count;
        if (!looping && cycle >= 1) break;
        const double birth = double(cycle) * pass + double(i) * pass / double(count);
        if (birth > time_ + kEps) break;
        ++emitted_;
        // A particle born and gone within this step is never seen; past the cap none is born.
        if (birth + life > time_ + kEps && deaths_.size() < size_t(kMaxCount)) deaths_.push_back(birth + life);
    }
    while (!deaths_.empty() && deaths_.front() <= time_ + kEps) deaths_.pop_front();
    // The end goes by the clock, not by the last death: 10 particles with duration 1 and lifetime
    // 1 are gone at 1.9, but the system ends at 2.
    if (playing_ && !looping && time_ + kEps >= pass + life) {
        playing_ = false;
        deaths_.clear();
    }
    if (!playing_ && deaths_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the action, so a Stop reached from it returns at once instead of finishing
    // twice.
    alive_ = false;
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: gameObject().SetActive(false); break;
        case ParticleStopAction::Destroy: world().Destroy(gameObject()); break;
    }
}

}  // namespace engine

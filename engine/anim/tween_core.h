#pragma once
// The state every tween shares, and the kinds of tween (private to the anim module).
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class World;

class TweenCore {
public:
    virtual ~TweenCore() = default;
    // Reads the start value and fixes the end (relative ends are added to the start here).
    virtual void Begin(World& world) = 0;
    // Writes the value at eased progress `e` (0 start, 1 end; may overshoot).
    virtual void Apply(float e) = 0;
    virtual void SetFromVec3(const Vec3&) {}
    virtual void SetFromFloat(float) {}

    bool Alive() const { return (!hasTarget || target.get()) && (!hasLink || link.get()); }
    float Eval(float p) const { return customEase ? customEase(p) : EaseValue(ease, p); }

    // Settings.
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    EaseFunction customEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool relative = false;
    bool hasFrom = false;
    bool hasTarget = false;
    bool hasLink = false;
    Ref<Object> target;  // what the tween writes (a transform), if any
    Ref<Object> link;    // an object whose end ends the tween
    std::function<void()> onStart, onPlay, onUpdate, onComplete;

    // State.
    double elapsed = 0;      // seconds played since the delay ended
    float delayElapsed = 0;
    bool captured = false;   // start value read
    bool running = false;    // delay over and OnStart fired, this run
    bool playFired = false;  // OnPlay fired since the last (re)start or resume
    bool playing = true;
    bool complete = false;
    bool killed = false;
};

inline Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) { return a * (1 - t) + b * t; }

}  // namespace engine

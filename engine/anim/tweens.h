#pragma once
// Tweens: values driven from a start to an end over a duration with an ease, updated once per
// frame at the animation stage (game time unless set to ignore the time scale).
//
//   world.get<Tweens>().Move(transform, target, 0.9f).SetEase(Ease::OutQuad).OnComplete([&] { ... });
//
// Rules: the start value is read when the tween starts (after its delay); the end is fixed
// then. Tweens update in creation order, so when several drive one value the last created
// wins the frame. A tween whose target (or linked object) is destroyed ends silently: no
// callback runs, nothing is written.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/service.h"

namespace engine {

class Transform;
class TweenCore;
class Tweens;

enum class LoopType { Restart, Yoyo };
// Shortest: the rotation turns the shortest way to the target. Beyond360: the Euler angles
// are interpolated as given, so a target of 720 turns twice.
enum class RotateMode { Shortest, Beyond360 };
enum class ShakeRandomness { Full, Harmonic };

// A handle to one tween; cheap to copy; valid while its world lives. Every call on a handle
// whose tween has ended is a no-op.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseFunction curve);
    Tween& SetEase(const std::vector<Vec2>& curvePoints);
    Tween& SetDelay(float seconds);
    // Plays `count` times in all (-1: forever), restarting or going back and forth.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // True: runs on real time, also while the time scale is 0.
    Tween& SetUpdate(bool ignoreTimeScale);
    // False keeps the tween after it completes, so it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Starts from this value instead of the current one (positions, scales, Euler angles).
    Tween& From(const Vec3& value);
    Tween& From(float value);
    // Ends silently (no callbacks) when `object` is destroyed.
    Tween& SetLink(Object& object);

    // Start: once per run, when the delay is over, before the first value is written.
    // Play: when it starts playing after the delay, and each time it resumes from a pause.
    // Update: after each write. Complete: after the last write.
    Tween& OnStart(std::function<void()> fn);
    Tween& OnPlay(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Ends the tween; with `complete` it first jumps to the end and runs its completion.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Back to the start value (captured when it first started), delay included, and plays.
    void Restart();
    // Jumps to the end and completes (not for endless loops).
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played since the delay ended (all loops).
    float Elapsed() const;
    float Duration() const;
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.owner_ == b.owner_ && a.slot_ == b.slot_ && a.gen_ == b.gen_;
    }

private:
    friend class Tweens;
    Tween(Tweens* owner, std::uint32_t slot, std::uint32_t gen) : owner_(owner), slot_(slot), gen_(gen) {}
    TweenCore* core() const;

    Tweens* owner_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

class Tweens : public Service {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    // World position, local position, local scale.
    Tween Move(Transform& t, const Vec3& to, float duration, bool snapping = false);
    Tween LocalMove(Transform& t, const Vec3& to, float duration, bool snapping = false);
    Tween Scale(Transform& t, const Vec3& to, float duration);
    Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }
    // World or local rotation to Euler angles (degrees) or a rotation.
    Tween Rotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Shortest);
    Tween Rotate(Transform& t, const Quat& to, float duration);
    Tween LocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& t, const Quat& to, float duration);
    // Hops to the world position `end` in `numJumps` arcs `power` high.
    Tween Jump(Transform& t, const Vec3& end, float power, int numJumps, float duration, bool snapping = false);
    // Shakes the local rotation around its start and comes back to it. `strength` in degrees
    // per axis; `vibrato` shakes per second; `randomness` 0 to 180 degrees. Uses the world's
    // seeded random, so runs repeat.
    Tween ShakeRotation(Transform& t, float duration, const Vec3& strength = Vec3(90), int vibrato = 10,
                        float randomness = 90, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
    Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                        bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full) {
        return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut, mode);
    }
    // Types `full` from the empty text, left to right, through `set`. With rich text, tags
    // ("<b>", "<color=#f00>") appear whole and open tags are closed in every partial text.
    // The linked object ends the tween when destroyed (pass the text component).
    Tween TypeText(Object& link, std::function<void(const std::string&)> set, std::string full, float duration,
                   bool richText = true);
    Tween TypeText(std::function<void(const std::string&)> set, std::string full, float duration,
                   bool richText = true);
    // A float through a setter: from a given value, or from a getter read when it starts.
    Tween To(std::function<void(float)> set, float from, float to, float duration);
    Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    Tween To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration);
    Tween To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);

    // Kills every tween whose target or link is `object` (for a game object: also its
    // components and transform). Returns how many.
    int Kill(const Object& object, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens not yet ended.
    int activeCount() const;

    void OnStage(Stage stage) override;

private:
    friend class Tween;
    struct Slot {
        std::unique_ptr<TweenCore> tween;
        std::uint32_t gen = 1;
    };
    Tween Add(std::unique_ptr<TweenCore> t);
    TweenCore* Get(std::uint32_t slot, std::uint32_t gen) const;
    void Update(float gameDt, float realDt);
    void Advance(TweenCore& t, float gameDt, float realDt);
    void Evaluate(TweenCore& t);
    void CompleteNow(TweenCore& t);
    void RestartNow(TweenCore& t);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;  // slots in creation order
};

}  // namespace engine

/*
 * Runs tweens from creation to release and lets handles steer them. A factory function builds a
 * kind and Add stores it in a slot; a handle finds it again by slot and generation. At the
 * animation stage, Update advances the tweens in order: Advance spends the delay, captures the
 * start and fires callbacks, then Evaluate maps elapsed time to progress and writes the value.
 * Killing only sets a flag, and storage is released at the end of Update, so a callback can kill
 * the tween that is running it.
 */
#include "engine/anim/tweens.h"

#include <cmath>

#include "engine/anim/tween_kinds.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

// ---- handle ----

TweenCore* Tween::core() const { return owner_ ? owner_->Get(slot_, gen_) : nullptr; }

namespace {
// Settings apply to a tween that has not ended; on an ended one they do nothing.
template <class F>
void With(TweenCore* c, F&& f) {
    // A null core covers empty handles and released slots. The flag is needed too, since a killed
    // tween stays in its slot until the next sweep.
    if (c && !c->killed) f(*c);
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    // The custom curve must be cleared because Eval prefers it over the named ease.
    With(core(), [&](TweenCore& c) { c.ease = ease; c.customEase = nullptr; });
    return *this;
}
Tween& Tween::SetEase(EaseFunction curve) {
    With(core(), [&](TweenCore& c) { c.ease = Ease::Custom; c.customEase = std::move(curve); });
    return *this;
}
Tween& Tween::SetEase(const std::vector<Vec2>& points) {
    With(core(), [&](TweenCore& c) {
        c.ease = Ease::Custom;
        // The points are captured by copy, so the curve does not depend on the caller's vector.
        c.customEase = [points](float t) { return EvaluateCurve(points, t); };
    });
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN delays both become 0, as neither compares greater than 0.
    With(core(), [&](TweenCore& c) { c.delay = seconds > 0 ? seconds : 0; });
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    With(core(), [&](TweenCore& c) {
        // Any negative count means endless, and 0 plays once like 1.
        c.loops = count < 0 ? -1 : count == 0 ? 1 : count;
        c.loopType = type;
    });
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    With(core(), [&](TweenCore& c) { c.ignoreTimeScale = ignoreTimeScale; });
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    With(core(), [&](TweenCore& c) { c.autoKill = autoKill; });
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Read only in Begin, which runs once per tween. Setting it after the start was captured
    // changes nothing, even after a restart.
    With(core(), [&](TweenCore& c) { c.relative = relative; });
    return *this;
}
Tween& Tween::From(const Vec3& value) {
    // Like the relative setting, this counts only before the start is captured.
    With(core(), [&](TweenCore& c) { c.SetFromVec3(value); });
    return *this;
}
Tween& Tween::From(float value) {
    With(core(), [&](TweenCore& c) { c.SetFromFloat(value); });
    return *this;
}
Tween& Tween::SetLink(Object& object) {
    // hasLink tells a link that was destroyed from one that was never set; the reference is null
    // in both cases.
    With(core(), [&](TweenCore& c) { c.link = &object; c.hasLink = true; });
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    With(core(), [&](TweenCore& c) { c.onStart = std::move(fn); });
    return *this;
}
Tween& Tween::OnPlay(std::function<void()> fn) {
    With(core(), [&](TweenCore& c) { c.onPlay = std::move(fn); });
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    With(core(), [&](TweenCore& c) { c.onUpdate = std::move(fn); });
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    With(core(), [&](TweenCore& c) { c.onComplete = std::move(fn); });
    return *this;
}

bool Tween::IsActive() const {
    TweenCore* c = core();
    // A destroyed target or link makes the tween inactive at once, before the next Update flags it
    // as killed.
    return c && !c->killed && c->Alive();
}
bool Tween::IsPlaying() const {
    TweenCore* c = core();
    return IsActive() && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
    TweenCore* c = core();
    return IsActive() && c->complete;
}
float Tween::Elapsed() const {
    TweenCore* c = core();
    return c ? float(c->elapsed) : 0.0f;
}
float Tween::Duration() const {
    TweenCore* c = core();
    return c ? c->duration : 0.0f;
}

void Tween::Pause() {
    // Advance returns early for a paused tween, so a pause also holds the delay.
    if (IsActive()) core()->playing = false;
}

void Tween::Play() {
    if (!IsActive()) return;
    TweenCore* c = core();
    // A completed tween cannot be resumed this way; it needs Restart.
    if (c->playing || c->complete) return;
    c->playing = true;
    // Makes the next Advance past the delay fire OnPlay again.
    c->playFired = false;
}

void Tween::Restart() {
    if (IsActive()) owner_->RestartNow(*core());
}

void Tween::Complete() {
    if (IsActive()) owner_->CompleteNow(*core());
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    TweenCore* c = core();
    // An endless tween returns from CompleteNow untouched, so it is killed without a jump or
    // callbacks.
    if (complete) owner_->CompleteNow(*c);
    // Still valid after the callbacks, because only Update frees tweens. Setting the flag here
    // also ends tweens that have autoKill off.
    c->killed = true;
}

// ---- service ----

Tweens::Tweens(World& world) : Service(world) { world.Hook(Stage::Animate, *this, 0); }
// Defined here because destroying the slots needs the full TweenCore type, which the header only
// declares.
Tweens::~Tweens() = default;

// Reuses the most recently freed slot if there is one. Its generation was raised on release, so
// handles to the former tween do not match the new one. Appending to order_ keeps creation order
// even when slot numbers are reused.
Tween Tweens::Add(std::unique_ptr<TweenCore> t) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = std::uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].tween = std::move(t);
    order_.push_back(slot);
    return Tween(this, slot, slots_[slot].gen);
}

TweenCore* Tweens::Get(std::uint32_t slot, std::uint32_t gen) const {
    // Generations start at 1 and rise on each release, so a handle that outlived its tween gets
    // null here instead of the slot's next tenant.
    if (slot >= slots_.size() || slots_[slot].gen != gen) return nullptr;
    return slots_[slot].tween.get();
}

namespace {
// Takes ownership of the raw pointer. A duration that is not positive becomes 0, which Evaluate
// treats as done on its first call.
template <class T>
std::unique_ptr<TweenCore> Make(T* t, float duration) {
    t->duration = duration > 0 ? duration : 0;
    return std::unique_ptr<TweenCore>(t);
}
}  // namespace

Tween Tweens::Move(Transform& t, const Vec3& to, float duration, bool snapping) {
    return Add(Make(new Vec3TransformTween(t, Vec3TransformTween::Channel::Position, to, snapping), duration));
}
Tween Tweens::LocalMove(Transform& t, const Vec3& to, float duration, bool snapping) {
    return Add(Make(new Vec3TransformTween(t, Vec3TransformTween::Channel::LocalPosition, to, snapping), duration));
}
Tween Tweens::Scale(Transform& t, const Vec3& to, float duration) {
    return Add(Make(new Vec3TransformTween(t, Vec3TransformTween::Channel::LocalScale, to, false), duration));
}
// The bool given to RotationTween selects local space; Rotate passes false and LocalRotate true.
Tween Tweens::Rotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    return Add(Make(new RotationTween(t, false, euler, mode), duration));
}
Tween Tweens::Rotate(Transform& t, const Quat& to, float duration) {
    return Add(Make(new RotationTween(t, false, to), duration));
}
Tween Tweens::LocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    return Add(Make(new RotationTween(t, true, euler, mode), duration));
}
Tween Tweens::LocalRotate(Transform& t, const Quat& to, float duration) {
    return Add(Make(new RotationTween(t, true, to), duration));
}
Tween Tweens::Jump(Transform& t, const Vec3& end, float power, int numJumps, float duration, bool snapping) {
    return Add(Make(new JumpTween(t, end, power, numJumps, snapping), duration));
}
Tween Tweens::ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut, ShakeRandomness mode) {
    return Add(Make(new ShakeRotationTween(t, strength, vibrato, randomness, fadeOut, mode), duration));
}
Tween Tweens::TypeText(Object& link, std::function<void(const std::string&)> set, std::string full, float duration,
                       bool richText) {
    // SetLink returns a reference to the temporary handle, and returning by value copies it before
    // that temporary is gone.
    return TypeText(std::move(set), std::move(full), duration, richText).SetLink(link);
}
Tween Tweens::TypeText(std::function<void(const std::string&)> set, std::string full, float duration,
                       bool richText) {
    return Add(Make(new TextTween(std::move(set), std::move(full), richText), duration));
}
Tween Tweens::To(std::function<void(float)> set, float from, float to, float duration) {
    auto* t = new ValueTween<float>(nullptr, [s = std::move(set)](const float& v) { s(v); }, to);
    // There is no getter, so this value is the start. A later From call can still replace it
    // before the tween begins.
    t->SetFrom(from);
    return Add(Make(t, duration));
}
Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return Add(Make(new ValueTween<float>(std::move(get), [s = std::move(set)](const float& v) { s(v); }, to),
                    duration));
}
Tween Tweens::To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration) {
    return Add(Make(new ValueTween<Vec3>(std::move(get), std::move(set), to), duration));
}
Tween Tweens::To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                 float duration) {
    return Add(Make(new ValueTween<Color>(std::move(get), std::move(set), to), duration));
}

namespace {
bool Belongs(const Object* candidate, const Object& object) {
    if (!candidate) return false;
    if (candidate == &object) return true;
    // A game object also matches its components, found through their gameObject. When a component
    // is passed, only that same object matches.
    if (auto* go = dynamic_cast<const GameObject*>(&object))
        if (auto* c = dynamic_cast<const Component*>(candidate)) return &c->gameObject() == go;
    return false;
}
}  // namespace

int Tweens::Kill(const Object& object, bool complete) {
    int n = 0;
    // By index: completion callbacks may add tweens (those are not killed).
    const size_t count = order_.size();
    // The list does not shrink here, since only Update compacts it, so the indices stay valid
    // while callbacks append.
    for (size_t i = 0; i < count; ++i) {
        const std::uint32_t s = order_[i];
        TweenCore* t = slots_[s].tween.get();
        // Checked anew at each step, so a tween already killed by an earlier completion callback
        // is not counted.
        if (!t || t->killed || !t->Alive()) continue;
        if (Belongs(t->target.get(), object) || Belongs(t->link.get(), object)) {
            Tween(this, s, slots_[s].gen).Kill(complete);
            ++n;
        }
    }
    return n;
}

void Tweens::KillAll(bool complete) {
    // Completion callbacks may add tweens; those survive.
    const size_t n = order_.size();
    // Tweens that have already ended are skipped by the handle's own active check.
    for (size_t i = 0; i < n; ++i) Tween(this, order_[i], slots_[order_[i]].gen).Kill(complete);
}

int Tweens::activeCount() const {
    int n = 0;
    for (std::uint32_t s : order_) {
        // Ended tweens remain in order_ until the next sweep, so they have to be filtered out.
        const TweenCore* t = slots_[s].tween.get();
        if (t && !t->killed && t->Alive()) ++n;
    }
    return n;
}

void Tweens::OnStage(Stage stage) {
    if (stage == Stage::Animate) Update(world().time().deltaTime(), world().time().unscaledDeltaTime());
}

void Tweens::Update(float gameDt, float realDt) {
    // Tweens added by callbacks during the pass start with the next frame.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up by index each time because callbacks may grow both vectors. The tween itself
        // is on the heap and does not move.
        TweenCore* t = slots_[order_[i]].tween.get();
        if (t && !t->killed) Advance(*t, gameDt, realDt);
    }
    // Compacts order_ in place and keeps its sequence: with slots 4, 7, 2 and 7 ended, 4 and 2
    // remain and 7 goes to free_. This pass covers the whole list, so tweens added during the
    // first pass are kept too.
    size_t w = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t s = order_[i];
        TweenCore* t = slots_[s].tween.get();
        if (t && !t->killed && t->Alive()) {
            order_[w++] = s;
        } else {
            slots_[s].tween.reset();
            // Turns every handle to the released tween stale before the slot can be reused.
            ++slots_[s].gen;
            free_.push_back(s);
        }
    }
    order_.resize(w);
}

namespace {
// Callbacks may kill the tween or destroy its target; the tween then stops at once.
bool Fire(TweenCore& t, const std::function<void()>& fn) {
    if (fn) fn();
    return !t.killed && t.Alive();
}
}  // namespace

void Tweens::Advance(TweenCore& t, float gameDt, float realDt) {
    if (!t.Alive()) {
        // Ends without firing any callback; the sweep in Update then releases it.
        t.killed = true;
        return;
    }
    if (!t.playing || t.complete) return;
    float d = t.ignoreTimeScale ? realDt : gameDt;
    if (!t.running) {
        if (t.delayElapsed + d < t.delay) {
            t.delayElapsed += d;
            return;
        }
        // Time left over from the delay counts as play. With a delay of 0.5, 0.4 already waited
        // and a step of 0.25, the tween plays 0.15 in this frame.
        d = t.delayElapsed + d - t.delay;
        t.delayElapsed = t.delay;
        // Stays set across restarts, so a replay uses the start and end of the first run.
        if (!t.captured) {
            t.Begin(world());
            t.captured = true;
        }
        t.running = true;
        if (!Fire(t, t.onStart)) return;
    }
    if (!t.playFired) {
        t.playFired = true;
        if (!Fire(t, t.onPlay)) return;
    }
    // Adds up over all loops without wrapping; Evaluate derives the loop number from it.
    t.elapsed += d;
    Evaluate(t);
}

namespace {
// Progress at the end of the last loop: a yoyo with an even number of plays ends at the start.
float FinalProgress(const TweenCore& t) {
    // Two yoyo plays end at 0, three at 1. Endless tweens get here only with a zero duration, and
    // they end at 1.
    return t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0 ? 0.0f : 1.0f;
}
}  // namespace

void Tweens::Evaluate(TweenCore& t) {
    bool done;
    float p;
    // The duration test comes first and keeps zero out of the divisions below. It also completes
    // an endless tween that has no duration.
    if (t.duration <= 0 || (t.loops > 0 && t.elapsed >= double(t.duration) * t.loops)) {
        done = true;
        p = FinalProgress(t);
    } else {
        done = false;
        // With a duration of 2, an elapsed time of 4.5 is loop 2 at progress 0.25. At 6.5 it is
        // loop 3, an odd one, so yoyo turns 0.25 into 0.75.
        const double loop = std::floor(t.elapsed / t.duration);
        p = float((t.elapsed - loop * t.duration) / t.duration);
        if (t.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) p = 1 - p;
    }
    // The yoyo flip is applied before the ease, so the way back retraces the same curve.
    t.Apply(t.Eval(p));
    if (!Fire(t, t.onUpdate)) return;
    if (!done) return;
    // Set before OnComplete fires, so that the callback can call Restart and have these flags
    // cleared.
    t.complete = true;
    t.playing = false;
    if (!Fire(t, t.onComplete)) return;
    // Testing complete again spares a tween that its own OnComplete has just restarted.
    if (t.autoKill && t.complete) t.killed = true;
}

void Tweens::CompleteNow(TweenCore& t) {
    // Endless loops have no last value to jump to, and a second completion must not fire the
    // callbacks again.
    if (t.complete || t.loops < 0) return;
    // Apply needs a resolved start and end, so a tween still in its delay is captured now. The
    // rest of the delay is dropped and OnStart fires as usual, but OnPlay does not.
    if (!t.captured) {
        t.Begin(world());
        t.captured = true;
    }
    if (!t.running) {
        t.running = true;
        t.delayElapsed = t.delay;
        if (!Fire(t, t.onStart)) return;
    }
    // Matches the bound tested in Evaluate exactly, which sends it down the finished branch.
    t.elapsed = double(t.duration) * t.loops;
    Evaluate(t);
}

void Tweens::RestartNow(TweenCore& t) {
    t.elapsed = 0;
    t.delayElapsed = 0;
    t.running = false;
    t.playFired = false;
    t.complete = false;
    t.playing = true;
    // Shows the start value at once instead of after the delay. A tween that never began has no
    // captured start, so nothing is written.
    if (t.captured) t.Apply(t.Eval(0));
}

}  // namespace engine

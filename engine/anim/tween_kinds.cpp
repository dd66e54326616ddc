/*
 * Resolves and writes the values of the tweens that act on transforms or type text. Begin reads
 * the start from the transform or from a given start value and settles the end. Apply then turns
 * eased progress into a value between them and writes it through the transform or the text setter.
 * The transform kinds reach their object through the shared target reference without a null test,
 * so a caller must find the tween alive before either call. Begin must run before Apply, as it
 * fills what Apply reads.
 */
#include "engine/anim/tween_kinds.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/text_typing.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
Vec3 Snap(const Vec3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
}  // namespace

// ---- position and scale ----

Vec3TransformTween::Vec3TransformTween(Transform& t, Channel channel, const Vec3& to, bool snapping)
    : channel_(channel), to_(to), snapping_(snapping) {
    target = &t;
    hasTarget = true;
}

Transform& Vec3TransformTween::tr() const { return *static_cast<Transform*>(target.get()); }

void Vec3TransformTween::Begin(World&) {
    Transform& t = tr();
    const Vec3 now = channel_ == Channel::Position ? t.position()
                   : channel_ == Channel::LocalPosition ? t.localPosition() : t.localScale();
    start_ = hasFrom ? from_ : now;
    // A relative end counts from the start in use, so a given start of 1 with an offset of 2 ends
    // at 3 wherever the transform is now.
    end_ = relative ? start_ + to_ : to_;
}

void Vec3TransformTween::Apply(float e) {
    Vec3 v = LerpVec(start_, end_, e);
    // Only the written value is rounded. start_ and end_ keep their fractions, so rounding errors
    // do not add up over frames.
    if (snapping_) v = Snap(v);
    Transform& t = tr();
    switch (channel_) {
        case Channel::Position: t.SetPosition(v); break;
        case Channel::LocalPosition: t.SetLocalPosition(v); break;
        case Channel::LocalScale: t.SetLocalScale(v); break;
    }
}

// ---- rotation ----

RotationTween::RotationTween(Transform& t, bool local, const Vec3& euler, RotateMode mode)
    : local_(local), mode_(mode), toEuler_(euler), toQuat_(math::Euler(euler)), byQuat_(false) {
    target = &t;
    hasTarget = true;
}

RotationTween::RotationTween(Transform& t, bool local, const Quat& to)
    : local_(local), mode_(RotateMode::Shortest), toQuat_(glm::normalize(to)), byQuat_(true) {
    // The constructor fixes the mode to Shortest, so Begin takes its end from toQuat_ rather than
    // from these angles.
    toEuler_ = math::EulerAngles(toQuat_);
    target = &t;
    hasTarget = true;
}

Transform& RotationTween::tr() const { return *static_cast<Transform*>(target.get()); }
Quat RotationTween::Read() const { return local_ ? tr().localRotation() : tr().rotation(); }
void RotationTween::Write(const Quat& q) {
    if (local_) tr().SetLocalRotation(q);
    else tr().SetRotation(q);
}

void RotationTween::Begin(World&) {
    // Angles stay plain numbers in this mode because a quaternion cannot hold whole turns. From 0
    // to 720, progress 0.25 gives 180 degrees.
    if (mode_ == RotateMode::Beyond360) {
        startEuler_ = hasFrom ? fromEuler_ : math::EulerAngles(Read());
        endEuler_ = relative ? startEuler_ + toEuler_ : toEuler_;
        return;
    }
    start_ = hasFrom ? math::Euler(fromEuler_) : Read();
    // Multiplying on the right applies the offset about the axes of the start rotation, not those
    // of the parent or the world.
    end_ = relative ? start_ * toQuat_ : toQuat_;
}

void RotationTween::Apply(float e) {
    if (mode_ == RotateMode::Beyond360) {
        Write(math::Euler(LerpVec(startEuler_, endEuler_, e)));
        return;
    }
    // glm::slerp turns the shortest way (it flips the end when the two lie more than 180 apart).
    Write(e == 0 ? start_ : e == 1 ? end_ : glm::slerp(start_, end_, e));
}

// ---- jump ----

JumpTween::JumpTween(Transform& t, const Vec3& end, float power, int numJumps, bool snapping)
    : end_(end), to_(end), power_(power), jumps_(std::max(1, numJumps)), snapping_(snapping) {
    target = &t;
    hasTarget = true;
}

Transform& JumpTween::tr() const { return *static_cast<Transform*>(target.get()); }

void JumpTween::Begin(World&) {
    // The position is read and written in world space, so a moving parent does not shift the path.
    start_ = hasFrom ? from_ : tr().position();
    end_ = relative ? start_ + to_ : to_;
}

void JumpTween::Apply(float e) {
    // The ground path follows the ease; each hop is a parabola over its share of the progress.
    const float c = math::Clamp01(e) * float(jumps_);
    // The fraction within the current hop. With 2 jumps and progress 0.25, c is 0.5 and f is 0.5,
    // the top of the first hop. At progress 1, f is 0, so the last hop lands on end_.
    const float f = c - std::floor(c);
    Vec3 p = LerpVec(start_, end_, e);
    // The factor 4 makes the peak equal power_, since f * (1 - f) is at most 0.25. The height uses
    // clamped progress while the path uses raw e, so an overshooting ease carries the path past
    // the end without starting another hop.
    p.y += power_ * 4.0f * f * (1.0f - f);
    if (snapping_) p = Snap(p);
    tr().SetPosition(p);
}

// ---- rotation shake ----

ShakeRotationTween::ShakeRotationTween(Transform& t, const Vec3& strength, int vibrato, float randomness,
                                       bool fadeOut, ShakeRandomness mode)
    : strength_(strength), vibrato_(std::max(1, vibrato)), randomness_(math::Clamp(randomness, 0, 180)),
      fadeOut_(fadeOut), mode_(mode) {
    target = &t;
    hasTarget = true;
}

Transform& ShakeRotationTween::tr() const { return *static_cast<Transform*>(target.get()); }

void ShakeRotationTween::Begin(World& world) {
    start_ = tr().localRotation();
    Random& rnd = world.random();
    // The duration must be set before Begin. A vibrato of 10 over 0.5 seconds gives 5 points; the
    // minimum of 2 leaves one swing plus the closing zero and keeps the fade divisor above zero.
    const int n = std::max(2, int(float(vibrato_) * duration));
    points_.assign(size_t(n), Vec3(0));
    // Each swing heads roughly opposite the previous one, within `randomness` degrees.
    const float spread = mode_ == ShakeRandomness::Full ? randomness_ : randomness_ * 0.25f;
    float heading = rnd.Range(0.0f, 360.0f);
    // Stops one short so that the last point stays zero and the shake settles back on the start.
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) heading += 180.0f + rnd.Range(-spread, spread);
        const float pitch = rnd.Range(-spread, spread) * 0.5f;
        const float h = heading * math::kDeg2Rad, p = pitch * math::kDeg2Rad;
        const Vec3 dir(std::cos(p) * std::sin(h), std::sin(p), std::cos(p) * std::cos(h));
        // With 5 points the swings are scaled by 1, 0.75, 0.5 and 0.25.
        const float fade = fadeOut_ ? 1.0f - float(i) / float(n - 1) : 1.0f;
        points_[size_t(i)] = strength_ * dir * fade;
    }
}

void ShakeRotationTween::Apply(float e) {
    if (points_.empty()) return;
    const float pos = math::Clamp01(e) * float(points_.size());
    // Progress 1 would index one past the last point, hence the min. With 5 points, progress 0.5
    // gives pos 2.5, halfway from points_[1] to points_[2].
    const size_t i = std::min(points_.size() - 1, size_t(pos));
    const Vec3 from = i == 0 ? Vec3(0) : points_[i - 1];
    const Vec3 offset = e >= 1 ? Vec3(0) : LerpVec(from, points_[i], pos - float(i));
    tr().SetLocalRotation(start_ * math::Euler(offset));
}

// ---- text ----

TextTween::TextTween(std::function<void(const std::string&)> set, std::string full, bool richText)
    : set_(std::move(set)), full_(std::move(full)), richText_(richText), visible_(VisibleLength(full_, richText)) {}

void TextTween::Apply(float e) {
    const int n = std::min(visible_, int(std::floor(math::Clamp01(e) * float(visible_))));
    // Skips the setter while the visible count is unchanged. shown_ starts at -1, so the first
    // call writes even when the count is 0.
    if (n == shown_) return;
    shown_ = n;
    // The finished text is full_ itself, not a typed prefix. A text with nothing visible takes
    // this branch on its first write.
    set_(n >= visible_ ? full_ : TypedPrefix(full_, n, richText_));
}

}  // namespace engine

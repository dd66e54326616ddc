/*
 * Declares the concrete tweens for transforms, text and plain values. A constructor stores the
 * requested end, and the From setters may store a start. Begin combines these with the relative
 * setting into the start and end that Apply interpolates. The request is kept apart from the
 * resolved end because settings can still change between creation and Begin.
 */
#pragma once
// The kinds of tween behind the Tweens service (private to the anim module).
#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/anim/tween_core.h"

namespace engine {

class Transform;

// Position (world or local) or local scale.
class Vec3TransformTween final : public TweenCore {
public:
    // Selects both the getter in Begin and the setter in Apply, so a new channel needs a case in
    // each. Begin treats whatever is not a position as the scale.
    enum class Channel { Position, LocalPosition, LocalScale };
    Vec3TransformTween(Transform& t, Channel channel, const Vec3& to, bool snapping);
    void Begin(World&) override;
    void Apply(float e) override;
    void SetFromVec3(const Vec3& v) override { from_ = v; hasFrom = true; }

private:
    Transform& tr() const;
    Channel channel_;
    Vec3 from_{0}, start_{0}, end_{0}, to_;
    bool snapping_;
};

// Interpolates quaternions in Shortest mode and raw Euler angles in Beyond360. Each mode fills
// only its own start and end pair in Begin.
class RotationTween final : public TweenCore {
public:
    RotationTween(Transform& t, bool local, const Vec3& euler, RotateMode mode);
    RotationTween(Transform& t, bool local, const Quat& to);
    void Begin(World&) override;
    void Apply(float e) override;
    void SetFromVec3(const Vec3& v) override { fromEuler_ = v; hasFrom = true; }

private:
    Transform& tr() const;
    Quat Read() const;
    void Write(const Quat& q);
    bool local_;
    RotateMode mode_;
    Vec3 toEuler_{0}, fromEuler_{0}, startEuler_{0}, endEuler_{0};
    Quat toQuat_{1, 0, 0, 0}, start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
    bool byQuat_;
};

class JumpTween final : public TweenCore {
public:
    JumpTween(Transform& t, const Vec3& end, float power, int numJumps, bool snapping);
    void Begin(World&) override;
    void Apply(float e) override;
    void SetFromVec3(const Vec3& v) override { from_ = v; hasFrom = true; }

private:
    Transform& tr() const;
    Vec3 from_{0}, start_{0}, end_, to_;
    float power_;
    int jumps_;
    bool snapping_;
};

// Takes its start from the current local rotation. From values and the relative setting have no
// effect here.
class ShakeRotationTween final : public TweenCore {
public:
    ShakeRotationTween(Transform& t, const Vec3& strength, int vibrato, float randomness, bool fadeOut,
                       ShakeRandomness mode);
    void Begin(World& world) override;
    void Apply(float e) override;

private:
    Transform& tr() const;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    ShakeRandomness mode_;
    Quat start_{1, 0, 0, 0};
    std::vector<Vec3> points_;  // Euler offsets; the last is zero
};

// Needs no Begin, because typing runs from nothing to a text known at construction.
class TextTween final : public TweenCore {
public:
    TextTween(std::function<void(const std::string&)> set, std::string full, bool richText);
    void Begin(World&) override {}
    void Apply(float e) override;

private:
    std::function<void(const std::string&)> set_;
    std::string full_;
    bool richText_;
    // Computed from full_ in the initializer list, so it must stay declared after full_; members
    // are initialized in declaration order.
    int visible_;
    int shown_ = -1;
};

// A value of type V through a setter; the start from a getter or given.
template <class V>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<V()> get, std::function<void(const V&)> set, const V& to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(World&) override {
        // Without a getter the start is from_, even if none was given. A given start wins over the
        // getter, which is then not called.
        start_ = hasFrom || !get_ ? from_ : get_();
        end_ = relative ? Add(start_, to_) : to_;
    }
    void Apply(float e) override { set_(Lerp(start_, end_, e)); }
    void SetFrom(const V& v) { from_ = v; hasFrom = true; }
    void SetFromFloat(float v) override {
        // The test is made at compile time, so SetFrom is compiled only for the matching type. A
        // From of another type is ignored and leaves hasFrom as it was; a Color tween ignores both
        // forms.
        if constexpr (std::is_same_v<V, float>) SetFrom(v);
    }
    void SetFromVec3(const Vec3& v) override {
        if constexpr (std::is_same_v<V, Vec3>) SetFrom(v);
    }

private:
    // Gives the exact ends for finite values at 0 and 1, and extrapolates beyond them: 0 to 10 at
    // 1.1 gives 11.
    static float Lerp(float a, float b, float t) { return a * (1 - t) + b * t; }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpVec(a, b, t); }
    // Channels are not clamped, so an overshooting ease can push them past either end.
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    }
    static float Add(float a, float b) { return a + b; }
    static Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

    std::function<V()> get_;
    std::function<void(const V&)> set_;
    V from_{}, start_{}, end_{}, to_;
};

}  // namespace engine

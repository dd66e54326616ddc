/*
 * Builds, reads back and steps rotations on top of glm, with scalar helpers for angles and
 * interpolation. EulerAngles takes its matrix apart by the turn order Euler multiplies in, so the
 * two must change together. It and DeltaAngle rely on Repeat360 for the [0, 360) range, and
 * RotateTowards turns the result of Angle into a slerp fraction.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which lies outside the range.
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below 360 after rounding read back as 0.
    if (360.0f - r < 1e-4f) r = 0;
    return r == 0 ? 0.0f : r;  // no negative zero
}

Vec3 EulerAngles(const Quat& qIn) {
    // R = Ry * Rx * Rz. With m = mat3(R) (column-major, m[col][row]):
    //   m[2][1] = -sin(x); m[2][0] = sin(y)cos(x); m[2][2] = cos(y)cos(x)
    //   m[0][1] = cos(x)sin(z); m[1][1] = cos(x)cos(z)
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into the heading.
        z = 0;
        // With z at 0 the first matrix column is (cos(y), 0, -sin(y)), so the heading can still be
        // read from it.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    // A forward of almost no length has no direction to normalize, so the result is the identity.
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: pick any right axis.
        r = glm::cross(std::abs(f.y) < 0.999f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

// From 350 to 10, the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The second test prevents a division by zero even when maxDelta is negative.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-6f) return to;
    // With 90 degrees to go and 30 allowed, the fraction is one third; the cap at 1 prevents
    // overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

bool Approximately(float a, float b, float eps) { return std::abs(a - b) <= eps; }

}  // namespace engine::math

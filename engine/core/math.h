#pragma once
// Vectors, rotations and colours. Axes: y up, z forward, x right (left-handed). Euler angles
// are degrees, applied roll (z) first, then tilt (x), then heading (y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees (z, then x, then y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles in degrees, each in [0, 360), such that Euler(result) == q.
Vec3 EulerAngles(const Quat& q);
// A rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);
// Signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);
bool Approximately(float a, float b, float eps = 1e-5f);

}  // namespace math
}  // namespace engine

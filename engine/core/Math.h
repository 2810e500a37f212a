#pragma once
// Vector and rotation maths in the game's conventions: left-handed, +Y up, +Z forward, +X right,
// angles in degrees at the API, Euler angles applied Z, then X, then Y. A positive rotation about +Y
// turns +Z towards +X. Quaternions are unit (x, y, z, w).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};

inline Quat Identity() { return Quat(1, 0, 0, 0); }  // glm takes (w, x, y, z)

/// Rotation of `degrees` about `axis` (normalised here).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation from Euler angles in degrees: Z first, then X, then Y.
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees (each 0..360) of a rotation, inverse of Euler().
Vec3 EulerAngles(const Quat& q);
/// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Rotation that turns direction `from` onto direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Unsigned angle in degrees between two vectors.
float Angle(const Vec3& from, const Vec3& to);
/// Angle in degrees from `from` to `to` about `axis`; positive is clockwise seen from the tip of `axis`
/// looking down it (so about +Y, +Z to +X is +90).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Turns direction `a` towards `b` by the fraction `t` of the angle between them and blends their lengths.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);

Vec3 Normalize(const Vec3& v);  // zero stays zero
float Clamp01(float v);
float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);  // t clamped to 0..1
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float InverseLerp(float a, float b, float v);
bool Approximately(float a, float b);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
/// Translation-rotation-scale matrix.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine

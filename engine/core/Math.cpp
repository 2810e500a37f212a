#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::math {
namespace {

// Wraps degrees into [0, 360); a value that rounds up to 360 in float is 0.
float WrapDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
  return f;
}

// Spherical interpolation without clamping t; takes the shorter arc.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat to = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0) {
    to = -b;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations: sin(theta) is too small to divide by.
  if (cosTheta > 1.0f - 1e-6f) {
    return Normalize(
        Quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t));
  }
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(
      Quat(a.w * wa + to.w * wb, a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb));
}

// Any unit vector perpendicular to unit `v`.
Vec3 AnyPerpendicular(const Vec3& v) {
  const Vec3 other = std::abs(v.x) < 0.9f ? kRight : kUp;
  return Normalize(glm::cross(v, other));
}

}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
  const Vec3 n = Normalize(axis);
  if (n == Vec3(0)) return Identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return Quat(std::cos(half), n.x * s, n.y * s, n.z * s);
}

Quat Euler(const Vec3& degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 EulerAngles(const Quat& q) {
  // Work in double: near the poles the float matrix entries lose the small terms.
  double x = q.x, y = q.y, z = q.z, w = q.w;
  const double len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len <= 0) return Vec3(0);
  x /= len;
  y /= len;
  z /= len;
  w /= len;

  // Entries of the rotation matrix R = Ry * Rx * Rz (row, column).
  const double m00 = 1 - 2 * (y * y + z * z);
  const double m01 = 2 * (x * y - w * z);
  const double m02 = 2 * (x * z + w * y);
  const double m10 = 2 * (x * y + w * z);
  const double m11 = 1 - 2 * (x * x + z * z);
  const double m12 = 2 * (y * z - w * x);
  const double m22 = 1 - 2 * (x * x + y * y);

  const double sinX = -m12;
  const double cosX = std::sqrt(m02 * m02 + m22 * m22);
  const double pitch = std::atan2(sinX, cosX);
  double yaw = 0;
  double roll = 0;
  if (cosX > 1e-6) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else if (sinX > 0) {
    // Looking straight down: yaw and roll act about the same axis; their difference is all that is seen.
    yaw = std::atan2(m01, m00);
  } else {
    yaw = std::atan2(-m01, m00);
  }
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  return Vec3(WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = Normalize(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 right = glm::cross(up, f);
  const float rightLen = glm::length(right);
  // Up parallel to forward (or zero): the shortest turn from +Z is the least surprising choice.
  if (!(rightLen > 1e-6f * std::max(glm::length(up), 1e-30f))) return FromToRotation(kForward, f);
  right /= rightLen;
  const Vec3 u = glm::cross(f, right);
  return Normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = Normalize(from);
  const Vec3 b = Normalize(to);
  if (a == Vec3(0) || b == Vec3(0)) return Identity();
  const float d = glm::dot(a, b);
  if (d < -1.0f + 1e-6f) {
    const Vec3 axis = AnyPerpendicular(a);
    return Quat(0, axis.x, axis.y, axis.z);
  }
  // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the angle between them.
  const Vec3 c = glm::cross(a, b);
  return Normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

float Angle(const Quat& a, const Quat& b) {
  const Quat d = Inverse(a) * b;
  const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // atan2 stays accurate for tiny angles, where acos(dot) would round to 0 or jitter.
  return 2.0f * std::atan2(s, std::abs(d.w)) * kRad2Deg;
}

float Angle(const Vec3& from, const Vec3& to) {
  return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float unsignedAngle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -unsignedAngle : unsignedAngle;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
  Vec3 dir = db;
  if (angle > 1e-5f) {
    float s = std::sin(angle);
    dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
  }
  return dir * Lerp(la, lb, t);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) {
  const float lenSq = glm::dot(q, q);
  if (lenSq <= 0) return Identity();
  return Quat(q.w / lenSq, -q.x / lenSq, -q.y / lenSq, -q.z / lenSq);
}

Quat Normalize(const Quat& q) {
  const float len = std::sqrt(glm::dot(q, q));
  if (!(len > 1e-30f)) return Identity();
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

Vec3 Normalize(const Vec3& v) {
  const float len = glm::length(v);
  if (!(len > 1e-30f)) return Vec3(0);
  return v / len;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 diff = target - current;
  const float dist = glm::length(diff);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff / dist * maxDelta;
}

float Repeat(float t, float length) {
  if (!(length > 0)) return 0;
  float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length (e.g. a tiny negative t); length and 0 are the same place.
  if (r >= length || r < 0) r = 0;
  return r;
}

float PingPong(float t, float length) {
  const float r = Repeat(t, length * 2.0f);
  return length - std::abs(r - length);
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

bool Approximately(float a, float b) {
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kTiny * 8.0f);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  const float lenSq = glm::dot(normal, normal);
  if (!(lenSq > 1e-30f)) return v;
  return v - normal * (glm::dot(v, normal) / lenSq);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  const glm::mat3 r = glm::mat3_cast(Normalize(rotation));
  Mat4 m(1.0f);
  m[0] = Vec4(r[0] * scale.x, 0);
  m[1] = Vec4(r[1] * scale.y, 0);
  m[2] = Vec4(r[2] * scale.z, 0);
  m[3] = Vec4(position, 1);
  return m;
}

}  // namespace engine::math

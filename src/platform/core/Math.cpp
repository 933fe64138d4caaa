/*
 * Implements the numeric, vector and rotation helpers as free functions without shared state.
 * Angles enter and leave in degrees and are converted to radians only around the trigonometric
 * calls. The scalar helpers build on clamp and repeat, while the rotation helpers build on
 * normalize, whose zero result for a tiny vector is what lookRotation and fromToRotation test
 * before falling back to identity.
 */
#include "platform/core/Math.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform::math {

float clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  const float c = clamp01(t);
  return a + (b - a) * c;
}

Color lerp(const Color& a, const Color& b, float t) {
  return Color{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Flooring makes negative input wrap upward: repeat(-30, 360) is -30 + 360 = 330. The clamp
// absorbs rounding, so the result can equal length itself.
float repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
// -20.
float deltaAngle(float from, float to) {
  float d = repeat(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Folds a sawtooth of twice the length into a triangle: t = 5 with length 3 gives r = 5 and 3 - |5
// - 3| = 1.
float pingPong(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  const float r = repeat(t, length * 2.0f);
  return length - std::fabs(r - length);
}

float roundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST mode
int roundToInt(float v) { return static_cast<int>(roundHalfEven(v)); }

// Works for descending ranges too: a = 10, b = 0, v = 4 gives -6 / -10 = 0.6. The equality test
// avoids dividing by zero.
float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float magnitude(const Vec3& v) { return glm::length(v); }

Vec3 normalize(const Vec3& v) {
  const float m = glm::length(v);
  if (m < 1e-6f) return Vec3{0.0f};
  return v / m;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float m = glm::length(d);
  // The zero test matters when maxDelta is negative, where the first test fails and d / m would
  // divide by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

// Dividing by the squared length lets the normal have any length; a near-zero normal defines no
// plane, so v comes back as it is.
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
  const float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  return v - normal * (glm::dot(v, normal) / sq);
}

float angle(const Vec3& from, const Vec3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-12f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  const float c = clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

Quat identity() { return Quat{1.0f, 0.0f, 0.0f, 0.0f}; }

Quat angleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, normalize(axis));
}

Quat euler(float xDeg, float yDeg, float zDeg) {
  // Applied to a vector: roll about z first, then pitch about x, then yaw about y.
  return angleAxis(yDeg, kUp) * angleAxis(xDeg, kRight) * angleAxis(zDeg, kForward);
}

Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

namespace {
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Snaps values just under a full turn to 0, so rounding noise around zero does not read as
  // almost 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of Y * X * Z order; pitch from the forward axis' y component.
  const float sinX = clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float x, y, z;
  // Near straight up or down, yaw and roll turn about the same axis, so roll is fixed at 0 and yaw
  // carries the whole turn.
  if (std::fabs(sinX) > 0.9999f) {
    x = std::copysign(90.0f, sinX);
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
    z = 0.0f;
  } else {
    x = std::asin(sinX) * kRad2Deg;
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
  }
  return Vec3{wrap360(x), wrap360(y), wrap360(z)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = normalize(forward);
  if (glm::length(f) < 0.5f) return identity();
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: any right axis perpendicular to forward will do.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
  }
  r = normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = normalize(from), b = normalize(to);
  if (glm::length(a) < 0.5f || glm::length(b) < 0.5f) return identity();
  return glm::normalize(glm::rotation(a, b));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  Quat bb = b;
  // q and -q are the same rotation; flipping the sign selects the shorter arc.
  if (glm::dot(a, b) < 0.0f) bb = -b;
  return glm::normalize(glm::slerp(a, bb, t));
}

float angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

// With 90 degrees to go and a limit of 30, t is 1/3. A negative limit clamps to t = 0 and stays at
// from.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float total = angle(from, to);
  if (total < 1e-4f) return to;
  return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

}  // namespace platform::math

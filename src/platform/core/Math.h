#pragma once
// Vector types and the numeric helpers the game relies on. Axes: x right, y up,
// z forward; a positive yaw turns forward toward right.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

float clamp(float v, float lo, float hi);  // below lo gives lo, else above hi gives hi
float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);
float deltaAngle(float from, float to);  // shortest signed difference in (-180, 180]
float lerpAngle(float a, float b, float t);  // along the short arc
float moveTowards(float current, float target, float maxDelta);
float pingPong(float t, float length);
float repeat(float t, float length);
float roundHalfEven(float v);
int roundToInt(float v);  // halves to even
float inverseLerp(float a, float b, float v);
float smoothStep(float from, float to, float t);

Vec3 normalize(const Vec3& v);  // zero stays zero
float magnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
float angle(const Vec3& from, const Vec3& to);  // unsigned, degrees

Quat identity();
Quat euler(float xDeg, float yDeg, float zDeg);  // z, then x, then y (roll, pitch, yaw)
Quat euler(const Vec3& degrees);
Vec3 eulerAngles(const Quat& q);  // each in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);  // zero forward gives identity
Quat fromToRotation(const Vec3& from, const Vec3& to);
Quat slerp(const Quat& a, const Quat& b, float t);  // short arc, t clamped
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angle(const Quat& a, const Quat& b);  // degrees

}  // namespace math
}  // namespace platform

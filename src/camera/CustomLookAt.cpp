#include "camera/CustomLookAt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace math = platform::math;

namespace {
constexpr float kSmallestW = 1e-4f;
}  // namespace

void CustomLookAt::reflect(platform::Reflector<CustomLookAt>& r) {
  r.describe("Turns its object toward a target with its pitch kept in [xMin, xMax] and its heading in [yMin, yMax].")
      .field("target", &CustomLookAt::target)
      .field("speed", &CustomLookAt::speed)
      .field("xMin", &CustomLookAt::xMin)
      .field("xMax", &CustomLookAt::xMax)
      .field("yMin", &CustomLookAt::yMin)
      .field("yMax", &CustomLookAt::yMax);
}

std::optional<platform::Quat> CustomLookAt::clamped(const platform::Quat& look) const {
  if (std::abs(look.w) < kSmallestW) return std::nullopt;
  // Divided by w, a look without roll (heading, then pitch) reads x = tan(pitch / 2),
  // y = tan(heading / 2) and z = -x * y.
  const float pitch = math::clamp(2.0f * std::atan(look.x / look.w) * math::kRad2Deg, xMin, xMax);
  const float heading = math::clamp(2.0f * std::atan(look.y / look.w) * math::kRad2Deg, yMin, yMax);
  const float x = std::tan(pitch * 0.5f * math::kDeg2Rad);
  const float y = std::tan(heading * 0.5f * math::kDeg2Rad);
  // z follows the clamped angles: the look's own z, kept, would roll the view and carry
  // the pitch past its limit when the heading is off centre.
  return glm::normalize(platform::Quat(1.0f, x, y, -x * y));
}

void CustomLookAt::onUpdate() {
  platform::GameObject* t = target.get();
  if (!t) return;
  const auto goal = clamped(math::lookRotation(t->transform().position() - transform().position()));
  if (!goal) return;
  // Both ends unit length: a rotation that drifted off would blend into a skewed one.
  transform().setRotation(math::slerp(glm::normalize(transform().rotation()), *goal, speed * deltaTime()));
}

}  // namespace game

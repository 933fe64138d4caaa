#include "common/GroundTilt.h"

#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

#include <glm/geometric.hpp>

namespace game {

std::optional<platform::Quat> groundTilt(platform::World& world, const platform::Transform& transform,
                                         const platform::Vec3& originOffset, float maxRayDist) {
  const auto hit = platform::Physics::raycast(world, transform.position() + originOffset, -platform::math::kUp,
                                              maxRayDist, platform::Layers::mask(world, "Default"));
  if (!hit) return std::nullopt;
  const platform::Quat current = transform.rotation();
  const platform::Quat q = platform::math::fromToRotation(transform.up(), hit->normal) * current;
  // The y of the current rotation stays, so the tilt never turns the heading by itself.
  return glm::normalize(platform::Quat(q.w, q.x, current.y, q.z));
}

}  // namespace game

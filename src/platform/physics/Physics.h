#pragma once
// Scene queries. They see every collider as last synced: moving ones at the last fixed
// step (a character controller also at its last move), static ones when enabled or
// refreshed. syncTransforms() brings every pose up to date first, for the rare caller
// that moves things and queries in the same frame.

#include "platform/core/Math.h"
#include "platform/physics/CollisionWorld.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

class Collider;
class World;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;  // never null in a hit
};

struct Physics {
  static constexpr std::uint32_t kAllLayers = physics::kAllLayers;
  static constexpr std::uint32_t kDefaultRaycastLayers = physics::kDefaultRaycastLayers;

  // The closest collider along the ray within maxDistance on a layer in the mask,
  // triggers included. The collider the origin lies inside is passed through. A zero
  // direction or a negative distance hits nothing.
  static std::optional<RaycastHit> raycast(
      World& world, const Vec3& origin, const Vec3& direction,
      float maxDistance = std::numeric_limits<float>::infinity(),
      std::uint32_t layerMask = kDefaultRaycastLayers);

  // Every collider on a layer in the mask that touches the sphere, triggers included, in
  // the order they were first enabled.
  static std::vector<Collider*> overlapSphere(World& world, const Vec3& center, float radius,
                                              std::uint32_t layerMask = kAllLayers);

  static void syncTransforms(World& world);
};

}  // namespace platform

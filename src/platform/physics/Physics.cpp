/*
 * Answers scene queries by passing them to the physics system's collision world and turning the
 * user ids in the results back into colliders. A world without a physics system yields no hits,
 * and querying does not create one. Poses are used as last synced, so a caller that has just moved
 * something calls syncTransforms first.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

namespace platform {

std::optional<RaycastHit> Physics::raycast(World& world, const Vec3& origin, const Vec3& direction,
                                           float maxDistance, std::uint32_t layerMask) {
  PhysicsSystem* sys = world.findSystem<PhysicsSystem>();
  if (!sys) return std::nullopt;
  const std::optional<physics::RayHit> hit = sys->collisionWorld().rayCast(
      origin, direction, maxDistance, layerMask, physics::TriggerHits::Hit);
  if (!hit) return std::nullopt;
  Collider* collider = sys->colliderOf(hit->userId);
  if (!collider) return std::nullopt;
  return RaycastHit{hit->point, hit->normal, hit->distance, collider};
}

std::vector<Collider*> Physics::overlapSphere(World& world, const Vec3& center, float radius,
                                              std::uint32_t layerMask) {
  std::vector<Collider*> out;
  PhysicsSystem* sys = world.findSystem<PhysicsSystem>();
  // Written as a negated comparison so that a NaN radius is refused along with negative ones.
  if (!sys || !(radius >= 0.0f)) return out;
  physics::Pose pose;
  pose.position = center;
  const std::vector<physics::OverlapHit> hits = sys->collisionWorld().overlap(
      physics::Shape::sphere(Vec3(0.0f), radius), pose, layerMask, physics::TriggerHits::Hit);
  for (const physics::OverlapHit& h : hits)
    if (Collider* c = sys->colliderOf(h.userId)) out.push_back(c);
  // PhysicsSystem::attach hands out rising ids and a collider keeps its own, so sorting by id
  // gives a repeatable order.
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->userId() < b->userId(); });
  return out;
}

void Physics::syncTransforms(World& world) {
  if (PhysicsSystem* sys = world.findSystem<PhysicsSystem>()) sys->syncTransforms();
}

}  // namespace platform

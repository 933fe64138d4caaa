/*
 * Moves an upright capsule by sweeping it through the collision world on request, then turns the
 * sweep's hits into flags, velocity and contacts. Each move() first brings the body to the
 * transform and afterwards writes the swept position back. The ids it ran into stay in touching_
 * until a later move, so that lasting contacts are not announced again.
 */
#include "platform/physics/CharacterController.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

void CharacterController::reflect(Reflector<CharacterController>& r) {
  r.describe("Moves its object with collisions (the horse, the rider); it enters trigger zones.");
  r.field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field<Vec3>("center", &CharacterController::center)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::onEnable() {
  Collider::onEnable();
  noteMoverEnabled(gameObject());
}

void CharacterController::onDisable() {
  Collider::onDisable();
  // With the ids forgotten, a wall still touched after enabling again begins a new contact.
  touching_.clear();
  grounded_ = false;
  flags_ = {};
  velocity_ = Vec3(0.0f);
}

physics::Shape CharacterController::localShape() const {
  return physics::Shape::capsule(center, std::abs(radius), std::abs(height), physics::Axis::Y);
}

physics::Pose CharacterController::bodyPose() const {
  // The rotation stays at the Pose default; copying the object's would tip the capsule over.
  physics::Pose pose;
  pose.position = transform().position();
  pose.scale = transform().lossyScale();
  return pose;
}

CollisionFlags CharacterController::move(const Vec3& displacement) {
  PhysicsSystem* sys = physicsSystem();
  if (!sys || !isActiveAndEnabled()) {
    if (!warnedInactive_) {
      warnedInactive_ = true;
      log::warningf("CharacterController on '{}': move on an inactive or disabled controller",
                    gameObject().path());
    }
    return {};
  }
  // Whoever placed the object since the last move is followed from where it is now.
  sys->refresh(*this);
  const Vec3 before = transform().position();
  physics::CharacterSettings settings;
  settings.stepOffset = stepOffset;
  settings.slopeLimitDegrees = slopeLimit;
  settings.skinWidth = skinWidth;
  const std::optional<physics::CharacterMove> result =
      sys->collisionWorld().moveCharacter(bodyId(), displacement, settings);
  if (!result) return {};
  transform().setPosition(result->position);

  // The least normal.y that counts as floor. A limit of 45 degrees gives 0.7071 - 0.001 = 0.7061,
  // the small margin admitting slopes right at the limit. Capping at 89 degrees keeps the value
  // above 0 (about 0.016), so a vertical wall with normal.y 0 still lands in sides.
  const float floorY =
      std::cos(std::clamp(std::isfinite(slopeLimit) ? slopeLimit : 45.0f, 0.0f, 89.0f) *
               math::kDeg2Rad) -
      1e-3f;
  CollisionFlags flags;
  for (const physics::CharacterHit& hit : result->hits) {
    if (hit.normal.y >= floorY)
      flags.below = true;
    else if (hit.normal.y <= -floorY)
      flags.above = true;
    else
      flags.sides = true;
  }
  grounded_ = result->grounded;
  // The sweep can report ground without a floor-like hit in the list, so below follows grounded
  // too.
  if (grounded_) flags.below = true;
  flags_ = flags;
  const float dt = deltaTime();
  // Taken from the distance really covered, not the one asked for: 0.1 m in 0.02 s gives 5 m/s,
  // and a fully blocked move gives 0. A frame time of 0 yields zero velocity instead of a division
  // by it.
  velocity_ = dt > 0.0f ? (result->position - before) / dt : Vec3(0.0f);

  // A contact begins with what this move ran into and the last one did not; a move of
  // nothing keeps the contacts, so a character standing still does not begin anew.
  const bool still = displacement.x == 0.0f && displacement.y == 0.0f && displacement.z == 0.0f;
  if (!still || !result->hits.empty()) {
    std::vector<std::uint64_t> now;
    now.reserve(result->hits.size());
    for (const physics::CharacterHit& hit : result->hits) {
      // Recorded before the check for known ids, so a lasting contact stays remembered for the
      // next move.
      now.push_back(hit.userId);
      if (std::find(touching_.begin(), touching_.end(), hit.userId) != touching_.end()) continue;
      if (Collider* other = sys->colliderOf(hit.userId))
        sys->queueContact(*this, *other, hit.point, hit.normal);
    }
    // A zero move adds to the old contacts, a real one replaces them. With 3 and 7 touching and
    // hits on 7 and 9, standing still keeps 3, 7 and 9, while moving keeps 7 and 9; either way
    // only 9 begins.
    if (still) now.insert(now.end(), touching_.begin(), touching_.end());
    // std::unique removes only neighbouring duplicates, so the ids have to be sorted first.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    touching_ = std::move(now);
  }
  return flags;
}

}  // namespace platform

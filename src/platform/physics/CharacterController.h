#pragma once
// A capsule that moves only when told to: move() sweeps it through the static and moving
// colliders, sliding along them, climbing steps up to stepOffset while grounded and
// treating slopes past slopeLimit as walls. It is a collider itself (never a trigger) and
// always moving, so it enters trigger zones at the next fixed step. What it runs into
// begins a contact, delivered at the next fixed step to both objects.
//
// The capsule stays upright whatever the object's rotation; `center` is an offset in
// world axes, scaled by the object's scale.

#include "platform/physics/Collider.h"
#include "platform/physics/Mover.h"

#include <cstdint>
#include <vector>

namespace platform {

struct CollisionFlags {
  bool sides = false;
  bool above = false;
  bool below = false;

  bool none() const { return !sides && !above && !below; }
  friend bool operator==(const CollisionFlags&, const CollisionFlags&) = default;
};

class CharacterController : public Collider, public Mover {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.08f;

  static void reflect(Reflector<CharacterController>& r);

  void onEnable() override;
  void onDisable() override;

  // Moves the object by `displacement` (gravity is the caller's), from where its
  // transform is now. A controller that is not active and enabled does not move (logged
  // once).
  CollisionFlags move(const Vec3& displacement);
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  Vec3 velocity() const { return velocity_; }  // of the last move, per second of frame time

  physics::Shape localShape() const override;
  bool triggerFlag() const override { return false; }
  physics::Pose bodyPose() const override;

 private:
  bool grounded_ = false;
  CollisionFlags flags_;
  Vec3 velocity_{0.0f};
  std::vector<std::uint64_t> touching_;  // user ids of what the last move ran into
  bool warnedInactive_ = false;
};

}  // namespace platform

#pragma once
// The base of every collider component. A collider takes part in physics while it is
// enabled on an object active in the hierarchy; disabling it, deactivating its object or
// destroying it takes it out at once and silently (no exit follows).
//
// Poses. A collider on an object that carries a Rigidbody, a CharacterController, a
// navigation agent or the horse controller, on the object itself or on an ancestor, or
// whose `moving` flag is set, is MOVING: its pose is read from its transform at every
// fixed step. Every other collider is STATIC: its pose is read when it is enabled (and
// once more at the next fixed step), at scene load and at the first fixed step after it. Level designers: a zone, marker
// or pointer that is moved by an animation, a tween or code must be moving (give it a
// kinematic Rigidbody or set `moving`), or it stays where it was and two static colliders
// never meet at all. Code that moves a static collider on purpose calls refresh().

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Shape.h"

#include <cstdint>

namespace platform {

template <class T>
class Reflector;
class PhysicsSystem;
class Rigidbody;

// A world-space axis-aligned box.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool contains(const Vec3& p) const;
  bool intersects(const Bounds& other) const;
};

// What onContactBegin hands each side of a contact. The pointers are valid during the
// call only: keep a Ref if the collider is needed later.
struct Contact {
  Collider* collider = nullptr;  // the receiving object's collider
  Collider* other = nullptr;     // the collider it met
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // from the other collider toward the receiving one
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0.0f};    // shape centre in the object's frame, before scale
  bool moving = false;  // pose synced every fixed step (see above)

  static void reflect(Reflector<Collider>& r);

  Collider();
  ~Collider() override;
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;

  void onEnable() override;
  void onDisable() override;

  // World box of the shape as the transform places it now (not as last synced).
  Bounds bounds() const;
  // The Rigidbody on this object or the nearest ancestor carrying one; nullptr when none.
  Rigidbody* attachedRigidbody() const;
  // Re-reads the shape, trigger flag, layer and pose now (after code changes a size,
  // `isTrigger` or the object's layer, or moves a static collider).
  void refresh();

  // The shape in the object's frame; a plain Collider is a unit box.
  virtual physics::Shape localShape() const;
  virtual bool triggerFlag() const { return isTrigger; }
  // The pose the shape is placed with: the transform's world position, rotation and scale.
  virtual physics::Pose bodyPose() const;

  bool registered() const { return system_ != nullptr; }
  PhysicsSystem* physicsSystem() const { return system_; }  // while registered
  physics::BodyId bodyId() const { return body_; }
  std::uint64_t userId() const { return userId_; }  // 0 until first enabled

 private:
  friend class PhysicsSystem;

  PhysicsSystem* system_ = nullptr;
  physics::BodyId body_;
  std::uint64_t userId_ = 0;
  std::uint32_t movingSlot_ = 0xFFFFFFFFu;  // index in the system's moving list
  bool markedMoving_ = false;               // moved by a controller, see PhysicsSystem::markMoved
  bool bodyMoving_ = false;                 // the motion the body was given
  bool bodyEnabled_ = false;
};

}  // namespace platform

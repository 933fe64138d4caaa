#pragma once
// The world's physics: the collision world of its colliders and the delivery of their
// events. Created by the first collider enabled (or by whoever asks for it).
//
// Each fixed step, after onFixedUpdate: the moving colliders' poses are synced, the
// overlaps updated, and the events delivered one at a time, exits first, then entries,
// then contact begins, each group by the entering collider's registration order. Before
// every single call both colliders are checked again: still enabled and on objects active
// in the hierarchy. So each call sees what the calls before it did: a zone deactivated by
// the first entry hears of no second one. A call goes to every component of the object,
// disabled ones included: onTriggerEnter/onTriggerExit on the trigger's object with the
// other collider, and on the other's object with the trigger; onContactBegin on both.
//
// Colliders under one Rigidbody or CharacterController (on the same object or below it
// with no nearer body holder) are one body: they never meet each other, nor do two
// colliders on one object.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Layers.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class Collider;
class CharacterController;

class PhysicsSystem final : public System {
 public:
  // Built on first use: the first collider enabled makes it; its layers start with the
  // built-in names.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void fixedStep(World& world) override;
  void sceneLoaded(World& world, Scene& scene) override;

  physics::CollisionWorld& collisionWorld() { return collision_; }
  const physics::CollisionWorld& collisionWorld() const { return collision_; }
  LayerTable& layers() { return layers_; }

  // The collider a body of the collision world belongs to; nullptr when none (any more).
  Collider* colliderOf(std::uint64_t userId) const;
  std::size_t colliderCount() const { return byUser_.size(); }  // registered, enabled or not
  std::size_t movingCount() const { return moving_.size(); }

  // Every registered collider's pose, shape and filters from its object now.
  void syncTransforms();
  // The colliders on `root` and below it, now.
  void syncHierarchy(GameObject& root);
  // Colliders on `root` and below it become moving for good: for objects that code keeps
  // moving without a body holder of their own (a rider kept on its mount point).
  void markMoved(GameObject& root);
  // Pairs between the colliders of the two hierarchies never meet nor block each other
  // while ignored. Lifting it leaves pairs that are one body ignored.
  void ignoreCollision(GameObject& a, GameObject& b, bool ignore = true);
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

  // For the components.
  void attach(Collider& collider);
  void detach(Collider& collider);
  void release(Collider& collider);
  void refresh(Collider& collider);
  void reclassify(GameObject& root);
  void queueContact(Collider& mover, Collider& other, const Vec3& point, const Vec3& normal);

 private:
  struct QueuedContact {
    Ref<Collider> a;
    Ref<Collider> b;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // toward a
  };

  bool isMoving(const Collider& c) const;
  void syncBody(Collider& c);
  void forgetMoving(Collider& c);  // out of the per-step pose list, if it is in it
  void setMotion(Collider& c, bool moving);
  void ignoreOwnGroup(Collider& c);
  bool oneBody(const Collider& a, const Collider& b) const;
  bool live(const Collider* c) const;
  void deliverTrigger(Collider& entering, Collider& trigger, bool enter);
  void deliverContact(Collider& a, Collider& b, const Vec3& point, const Vec3& normalTowardA);
  template <class Call>
  void callAll(GameObject& object, const Collider& a, const Collider& b, Call call);

  World& world_;
  physics::CollisionWorld collision_;
  LayerTable layers_;
  std::unordered_map<std::uint64_t, Collider*> byUser_;
  std::vector<Collider*> moving_;
  std::vector<Ref<Collider>> fresh_;  // attached since the last step: read once more there
  std::vector<physics::OverlapEvent> events_;
  std::vector<QueuedContact> contacts_;
  std::vector<QueuedContact> deliveringContacts_;
  std::vector<std::uint64_t> contactPairs_;
  std::uint64_t nextUserId_ = 1;
  bool staticSyncPending_ = false;
  bool warnedLayer_ = false;
};

}  // namespace platform

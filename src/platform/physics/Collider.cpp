/*
 * Turns collider components into shapes and poses that physics can place. Enabling a collider
 * attaches it to the world's PhysicsSystem; detach, refresh and release then go through the stored
 * system pointer and are skipped while it is null. Each kind supplies its unscaled shape through
 * localShape(), and bounds() places that shape with bodyPose() on every call, so it works without
 * registration.
 */
#include "platform/physics/Collider.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <glm/common.hpp>

namespace platform {

bool Bounds::contains(const Vec3& p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
         p.z <= max.z;
}

// Touching counts: x ranges 0..1 and 1..2 meet, since 0 <= 2 and 1 >= 1.
bool Bounds::intersects(const Bounds& other) const {
  return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y &&
         max.y >= other.min.y && min.z <= other.max.z && max.z >= other.min.z;
}

void Collider::reflect(Reflector<Collider>& r) {
  r.describe("A unit box collider, the base of the others: solid, or a trigger zone.");
  r.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("moving", &Collider::moving);
}

Collider::Collider() = default;

// The system holds raw Collider pointers, so one still registered must be released before its
// memory goes.
Collider::~Collider() {
  if (system_) system_->release(*this);
}

void Collider::onEnable() { world().system<PhysicsSystem>().attach(*this); }

void Collider::onDisable() {
  if (system_) system_->detach(*this);
}

void Collider::refresh() {
  if (system_) system_->refresh(*this);
}

physics::Shape Collider::localShape() const { return physics::Shape::box(center, Vec3(1.0f)); }

physics::Pose Collider::bodyPose() const {
  const Transform& t = transform();
  physics::Pose pose;
  pose.position = t.position();
  pose.rotation = t.rotation();
  pose.scale = t.lossyScale();
  return pose;
}

// A plain collider at the origin, unrotated with scale 2, spans -1 to 1 on each axis.
Bounds Collider::bounds() const {
  const physics::Aabb box =
      physics::geometry::bounds(physics::geometry::place(localShape(), bodyPose()));
  return {box.min, box.max};
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().getComponentInParent<Rigidbody>();
}

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
  r.describe("A box collider: solid, or a trigger zone that components on its object react to.");
  r.base<Collider>().field("size", &BoxCollider::size);
}

// A negative size is not a usable shape, so the sign is dropped: (-2, 1, 1) becomes (2, 1, 1).
physics::Shape BoxCollider::localShape() const {
  return physics::Shape::box(center, glm::abs(size));
}

void SphereCollider::reflect(Reflector<SphereCollider>& r) {
  r.describe("A sphere collider: solid, or a trigger zone.");
  r.base<Collider>().field("radius", &SphereCollider::radius);
}

physics::Shape SphereCollider::localShape() const {
  return physics::Shape::sphere(center, glm::abs(radius));
}

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
  r.describe("A capsule collider along an axis: solid, or a trigger zone.");
  r.base<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

physics::Shape CapsuleCollider::localShape() const {
  // Y is also the fallback: a direction other than 0 or 2, even one out of range, gives an upright
  // capsule.
  physics::Axis axis = physics::Axis::Y;
  if (direction == 0) axis = physics::Axis::X;
  if (direction == 2) axis = physics::Axis::Z;
  return physics::Shape::capsule(center, glm::abs(radius), glm::abs(height), axis);
}

}  // namespace platform

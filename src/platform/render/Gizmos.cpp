/*
 * Turns drawing calls into world-space shapes. Each call applies the colour and placement in force
 * at that moment, so a later setColor or setMatrix leaves shapes already recorded as they were.
 */
#include "platform/render/Gizmos.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

void Gizmos::setMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  position_ = position;
  rotation_ = rotation;
  scale_ = scale;
}

void Gizmos::resetMatrix() { setMatrix(Vec3(0.0f), math::identity(), Vec3(1.0f)); }

void Gizmos::drawSphere(const Vec3& center, float radius) {
  // Scale applies first, then rotation, then translation: with position (1,0,0), no rotation and
  // scale 2, a centre of (3,0,0) lands at (7,0,0).
  shapes_.push_back(
      GizmoShape{GizmoShape::Kind::Sphere, color_, position_ + rotation_ * (scale_ * center), scale_ * radius, rotation_});
}

void Gizmos::drawCube(const Vec3& center, const Vec3& size) {
  shapes_.push_back(
      GizmoShape{GizmoShape::Kind::Cube, color_, position_ + rotation_ * (scale_ * center), scale_ * size, rotation_});
}

void Gizmos::drawRay(const Vec3& from, const Vec3& direction) {
  // A direction is scaled and rotated but never translated, and its rotation is already baked in,
  // hence the identity.
  shapes_.push_back(GizmoShape{GizmoShape::Kind::Ray, color_, position_ + rotation_ * (scale_ * from),
                               rotation_ * (scale_ * direction), math::identity()});
}

std::vector<GizmoShape> collectGizmos(const World& world) {
  Gizmos gizmos;
  world.forEachComponent([&](Component& c) {
    if (!c.isActiveAndEnabled()) return;
    if (const auto* source = dynamic_cast<const GizmoSource*>(&c)) source->drawGizmos(gizmos);
  });
  return gizmos.shapes();
}

}  // namespace platform

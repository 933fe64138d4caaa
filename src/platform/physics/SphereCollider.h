#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// Takes the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  static void reflect(Reflector<SphereCollider>& r);

  physics::Shape localShape() const override;
};

}  // namespace platform

#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// `height` runs end to end along the axis, hemispheres included; below twice the radius
// it is a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the axis in the object's frame: 0 x, 1 y, 2 z (others: y)

  static void reflect(Reflector<CapsuleCollider>& r);

  physics::Shape localShape() const override;
};

}  // namespace platform

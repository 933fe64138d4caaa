#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // full extents in the object's frame, before scale

  static void reflect(Reflector<BoxCollider>& r);

  physics::Shape localShape() const override;
};

}  // namespace platform

#pragma once
// Leans its object with the ground under it (a cart on a slope): every frame a ray
// straight down against the layer "Default" finds the ground, and the object's up
// direction is laid onto its normal, its heading kept.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class adjustSlope : public platform::Behaviour {
 public:
  platform::Vec3 originOffset{0.0f};
  float maxRayDist = 100.0f;
  float slopeRotChangeSpeed = 10.0f;

  void onUpdate() override;

  static void reflect(platform::Reflector<adjustSlope>& r);
};

}  // namespace game

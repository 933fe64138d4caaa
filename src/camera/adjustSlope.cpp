/*
 * Each update asks groundTilt for a rotation worked out from the object's present transform and
 * applies it at once; when the ray meets no ground, the object keeps the rotation it had.
 */
#include "camera/adjustSlope.h"

#include "common/GroundTilt.h"

#include "platform/core/Transform.h"

namespace game {

void adjustSlope::reflect(platform::Reflector<adjustSlope>& r) {
  r.describe("Leans its object with the ground (layer \"Default\") under it, its heading kept.")
      .field("originOffset", &adjustSlope::originOffset)
      .field("maxRayDist", &adjustSlope::maxRayDist)
      .field("slopeRotChangeSpeed", &adjustSlope::slopeRotChangeSpeed);
}

void adjustSlope::onUpdate() {
  if (auto tilt = groundTilt(world(), transform(), originOffset, maxRayDist)) transform().setRotation(*tilt);
}

}  // namespace game

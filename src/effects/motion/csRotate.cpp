/*
 * Applies one fixed rotation per rendered frame.
 */
#include "effects/motion/csRotate.h"

#include "platform/core/Transform.h"

namespace game {

void csRotate::reflect(platform::Reflector<csRotate>& r) {
  r.describe("Turns its object by a number of degrees every frame.");
  r.help("Degrees per frame, not per second")
      .field("XRotateSpeed", &csRotate::XRotateSpeed)
      .field("YRotateSpeed", &csRotate::YRotateSpeed)
      .field("ZRotateSpeed", &csRotate::ZRotateSpeed);
}

// No frame time enters here, so 2 degrees per frame means 120 per second at 60 frames per second,
// but 60 at 30.
void csRotate::onUpdate() { transform().rotate(platform::Vec3(XRotateSpeed, YRotateSpeed, ZRotateSpeed)); }

}  // namespace game

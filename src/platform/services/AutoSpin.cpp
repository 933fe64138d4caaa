/*
 * Rotates its object on each update by degreesPerSecond times deltaTime(), so the turning rate
 * does not depend on the frame rate.
 */
#include "platform/services/AutoSpin.h"

#include "platform/content/Registry.h"
#include "platform/core/Transform.h"

namespace platform {

void AutoSpin::reflect(Reflector<AutoSpin>& r) {
  r.describe("Turns its object at a constant rate (display models on the selection screens).");
  r.field("degreesPerSecond", &AutoSpin::degreesPerSecond);
}

void AutoSpin::onUpdate() { transform().rotate(degreesPerSecond * deltaTime(), false); }

}  // namespace platform

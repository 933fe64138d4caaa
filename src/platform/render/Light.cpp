#include "platform/render/Light.h"

#include "platform/content/Registry.h"

namespace platform {

void Light::reflect(Reflector<Light>& r) {
  r.describe("A light in the scene.");
  r.field("type", &Light::type)
      .field("intensity", &Light::intensity)
      .field("color", &Light::color)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle);
}

}  // namespace platform

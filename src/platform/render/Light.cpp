/*
 * Publishes a light's fields to reflection and tells render observers of intensity changes made
 * through the setter; a direct write to the field notifies no one.
 */
#include "platform/render/Light.h"

#include "platform/content/Registry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

#include <cmath>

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

namespace platform {

void Light::setIntensity(float value) {
  // NaN never equals itself, so the comparison alone would let it through.
  if (std::isnan(value) || value == intensity) return;
  intensity = value;
  if (auto* sys = world().findSystem<RenderSystem>()) sys->notify([this](RenderObserver& o) { o.lightChanged(*this); });
}

}  // namespace platform

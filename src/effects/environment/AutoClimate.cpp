/*
 * Copies its sky and fog values into the shared render settings once, at start; later changes to
 * its fields have no effect on them.
 */
#include "effects/environment/AutoClimate.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace game {

void AutoClimate::reflect(platform::Reflector<AutoClimate>& r) {
  r.describe("Sets the sky and turns the fog on with its colour and density.");
  r.field("SkyBox", &AutoClimate::SkyBox)
      .separator("Fog")
      .field("Fog", &AutoClimate::Fog)
      .field("FogClr", &AutoClimate::FogClr)
      .help("Fog density")
      .field("FogValue", &AutoClimate::FogValue);
}

void AutoClimate::onStart() {
  platform::RenderSettings& s = world().system<platform::RenderSystem>().settings();
  s.skybox = SkyBox;
  // Unticked means "leave alone", not "off": fog that is already on stays on.
  if (!Fog) return;
  s.fog = true;
  s.fogColor = FogClr;
  s.fogDensity = FogValue;
}

}  // namespace game

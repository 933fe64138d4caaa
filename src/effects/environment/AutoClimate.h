#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <memory>

namespace game {

// When its scene starts: the sky, and fog on in a colour and density if asked for.
class AutoClimate : public platform::Behaviour {
 public:
  std::shared_ptr<platform::Material> SkyBox;
  bool Fog = false;
  platform::Color FogClr;
  float FogValue = 0.0f;

  void onStart() override;
  static void reflect(platform::Reflector<AutoClimate>& r);
};

}  // namespace game

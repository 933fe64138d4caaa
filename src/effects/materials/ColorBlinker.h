#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Renderers.h"

#include <memory>

namespace game {

// Fades the material of the renderer on its object back and forth between two colours,
// one leg every FadeDuration seconds of game time.
class ColorBlinker : public platform::Behaviour {
 public:
  float FadeDuration = 1.0f;
  platform::Color Color1{0.5f, 0.5f, 0.5f, 1.0f};
  platform::Color Color2{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color startColor;
  platform::Color endColor;
  float lastColorChangeTime = 0.0f;
  std::shared_ptr<platform::Material> material;  // the renderer's own, taken at start

  void onStart() override;
  void onUpdate() override;
  static void reflect(platform::Reflector<ColorBlinker>& r);

 private:
  platform::Ref<platform::Renderer> renderer_;
};

}  // namespace game

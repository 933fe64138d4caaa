#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

#include <memory>

namespace game {

// A full-screen fog pass on the camera it sits on: the camera renders depth as well, and
// each image goes through the pass material with the fog colour set on it. The pass runs
// while this component is enabled.
class FogShader : public platform::Behaviour {
 public:
  std::shared_ptr<platform::Material> _mat;
  platform::Color _fogColor;

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  static void reflect(platform::Reflector<FogShader>& r);

 private:
  platform::Camera* camera() const;
  bool warned_ = false;
};

}  // namespace game

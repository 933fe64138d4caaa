#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Renderers.h"

#include <memory>

namespace game {

// Turns the skinned mesh on its object white, with an alpha of half the game time in
// seconds since the game started (not capped at 1).
class MaterialAlpha : public platform::Behaviour {
 public:
  std::shared_ptr<platform::Material> enemyAlpha;  // the renderer's own, taken at start
  float fadetime = 0.0f;

  void onStart() override;
  void onUpdate() override;
  static void reflect(platform::Reflector<MaterialAlpha>& r);

 private:
  platform::Ref<platform::SkinnedMeshRenderer> mesh_;
};

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Renderers.h"

#include <memory>

namespace game {

// Scrolls the main texture of the mesh on its object sideways, 0.00025 per physics step.
class OffsetMaterial : public platform::Behaviour {
 public:
  std::shared_ptr<platform::Material> material;  // the renderer's own, taken at start
  float ofset = 0.0f;

  void onStart() override;
  void onFixedUpdate() override;
  static void reflect(platform::Reflector<OffsetMaterial>& r);

 private:
  platform::Ref<platform::MeshRenderer> mesh_;
};

}  // namespace game

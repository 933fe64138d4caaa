#pragma once

#include "scripting/activators/ActiveStatus.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {
class SkinnedMeshRenderer;
}

namespace game {

// Enables or disables its skinned meshes `Delay` seconds after each activation.
class AutoSkinnedMesh : public platform::Behaviour {
 public:
  Status activeStatus = Status::Active;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> TargetObj;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoSkinnedMesh>& r);
};

}  // namespace game

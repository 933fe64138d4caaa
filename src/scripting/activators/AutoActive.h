#pragma once

#include "scripting/activators/ActiveStatus.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// Sets its targets active or inactive `Delay` seconds after each activation.
class AutoActive : public platform::Behaviour {
 public:
  Status activeStatus = Status::Active;
  std::vector<platform::Ref<platform::GameObject>> TargetObj;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoActive>& r);
};

}  // namespace game

#pragma once

#include "scripting/activators/ActiveStatus.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// Sets `Obj` active or inactive `Delay` seconds after each activation.
class SetActiveStatusMultiObj : public platform::Behaviour {
 public:
  ObjActiveStatus activeStatus = ObjActiveStatus::Active;
  float Delay = 0.0f;
  std::vector<platform::Ref<platform::GameObject>> Obj;

  void onEnable() override;
  static void reflect(platform::Reflector<SetActiveStatusMultiObj>& r);
};

}  // namespace game

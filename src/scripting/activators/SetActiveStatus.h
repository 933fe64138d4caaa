#pragma once

#include "scripting/activators/ActiveStatus.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Sets its own object active or inactive `Delay` seconds after each activation.
class SetActiveStatus : public platform::Behaviour {
 public:
  ActiveStatus activeStatus = ActiveStatus::Active;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<SetActiveStatus>& r);
};

}  // namespace game

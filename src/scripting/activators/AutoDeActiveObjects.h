#pragma once

#include "scripting/activators/ActiveStatus.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// Sets `ObjectsToActive` inactive `Delay` seconds after each activation.
class AutoDeActiveObjects : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> ObjectsToActive;
  float Delay = 0.0f;
  static constexpr Status kStatus = Status::DeActive;  // it only ever switches off

  void onEnable() override;
  static void reflect(platform::Reflector<AutoDeActiveObjects>& r);
};

}  // namespace game

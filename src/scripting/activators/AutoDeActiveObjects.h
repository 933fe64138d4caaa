#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace game {

// Sets `ObjectsToActive` inactive `Delay` seconds after each activation.
class AutoDeActiveObjects : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> ObjectsToActive;
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoDeActiveObjects>& r);

 private:
  platform::Sequence act();
};

}  // namespace game

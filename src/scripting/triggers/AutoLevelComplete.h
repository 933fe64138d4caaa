#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace game {

// Wins the level `Delay` seconds after each activation.
class AutoLevelComplete : public platform::Behaviour {
 public:
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoLevelComplete>& r);

 private:
  platform::Sequence act();
};

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Ends the current task `Delay` seconds after it starts, once.
class AutoTaskUpdate : public platform::Behaviour {
 public:
  float Delay = 0.0f;
  bool IsOnce = false;

  void onStart() override;
  void TaskUpdater();
  static void reflect(platform::Reflector<AutoTaskUpdate>& r);
};

}  // namespace game

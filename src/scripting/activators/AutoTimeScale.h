#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Sets the world's time scale when it starts.
class AutoTimeScale : public platform::Behaviour {
 public:
  float TimeScale = 1.0f;

  void onStart() override;
  static void reflect(platform::Reflector<AutoTimeScale>& r);
};

}  // namespace game

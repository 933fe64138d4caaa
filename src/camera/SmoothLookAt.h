#pragma once
// Turns its object toward a target, easing a tenth of a second's worth of the way each
// frame.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

class SmoothLookAt : public platform::Behaviour {
 public:
  static constexpr float kTurnRate = 10.0f;  // fraction of the way per second

  float Distance = 1000.0f;
  platform::Ref<platform::GameObject> target;

  void onUpdate() override;

  static void reflect(platform::Reflector<SmoothLookAt>& r);
};

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

namespace game {

// The pointer an animation sweeps across the multiplier bar: it takes the multiplier of
// the last zone it entered.
class MovingPointer : public platform::Behaviour {
 public:
  int currentMultiplier = 0;
  platform::Ref<platform::GameObject> Pointer;

  void onTriggerEnter(platform::Collider& other) override;

  static void reflect(platform::Reflector<MovingPointer>& r);
};

}  // namespace game

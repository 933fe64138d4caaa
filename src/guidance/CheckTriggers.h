#pragma once
// On each checkpoint (tagged "CP", with a trigger collider): the rider reaching it
// advances the chain and plays the pick-up sound.

#include "platform/core/Component.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

class CheckTriggers : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<CheckTriggers>& r);
  void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace game

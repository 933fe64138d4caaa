#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// On call from the scene: its object stretches to 1.25 wide over 1 s and starts again,
// without end, until StopTweening leaves it where it is.
class Tween_Position : public platform::Behaviour {
 public:
  void StartTweening();
  void StopTweening();
  static void reflect(platform::Reflector<Tween_Position>& r);
};

}  // namespace game

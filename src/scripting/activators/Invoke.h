#pragma once

#include "platform/core/Component.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

// Plays its object's sound five seconds after it starts and every fifteen after that.
class Invoke : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<Invoke>& r);
  void onStart() override;
};

}  // namespace game

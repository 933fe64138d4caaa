#pragma once

#include "platform/core/Component.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

// Destroys its object two seconds of game time after it starts.
class Destroy : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<Destroy>& r);
  void onStart() override;
};

}  // namespace game

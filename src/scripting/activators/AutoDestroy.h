#pragma once

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

// Destroys its object three seconds of game time after it starts.
class AutoDestroy : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<AutoDestroy>& r);
  void onStart() override;

 private:
  platform::Sequence act();
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace game {

// Destroys its object three seconds of game time after it starts.
class AutoDestroy : public platform::Behaviour {
 public:
  void onStart() override;

 private:
  platform::Sequence act();
};

}  // namespace game

#pragma once

#include "platform/core/Component.h"

namespace game {

// Plays its object's sound five seconds after it starts and every fifteen after that.
class Invoke : public platform::Behaviour {
 public:
  void onStart() override;
};

}  // namespace game

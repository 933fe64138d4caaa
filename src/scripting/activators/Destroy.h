#pragma once

#include "platform/core/Component.h"

namespace game {

// Destroys its object two seconds of game time after it starts.
class Destroy : public platform::Behaviour {
 public:
  void onStart() override;
};

}  // namespace game

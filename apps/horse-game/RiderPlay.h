#pragma once
// The built-in player back in the saddle: when the rider is off the horse during play and
// the screen shows a button that mounts it, the player presses it after a look, as a
// person would; until then it rides nowhere.

#include "platform/core/Object.h"

namespace platform {
class Button;
class World;
}  // namespace platform

namespace app {

class Remount {
 public:
  // One frame; true while the rider is off a horse (the player waits or presses).
  bool update(platform::World& world);

  static constexpr double kLook = 1.0;  // real seconds the button is seen before the press

 private:
  platform::Ref<platform::Button> seen_;
  double seenSince_ = 0.0;
};

}  // namespace app

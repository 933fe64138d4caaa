#pragma once

#include "platform/core/Component.h"

namespace platform {
template <class T>
class Reflector;
}

namespace game {

// On the player: reacts to trigger objects named "TaskUpdate", "LevelComplete" and
// "LevelFail", each firing once because the object is hidden.
class GameController : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<GameController>& r);
  void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace game

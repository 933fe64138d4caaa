#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Puts `Player` at the place and facing of `PlayerPositionRef` when it starts.
class PlayerPosition : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> PlayerPositionRef;
  platform::Ref<platform::GameObject> Player;

  void onStart() override;
  static void reflect(platform::Reflector<PlayerPosition>& r);
};

}  // namespace game

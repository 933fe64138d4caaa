#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Shows the actual game once the demo has been played ("Demo" 1), the demo before.
class StartOfTheGame : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> ActualGame;
  platform::Ref<platform::GameObject> DemoGame;

  void onStart() override;
  static void reflect(platform::Reflector<StartOfTheGame>& r);
};

}  // namespace game

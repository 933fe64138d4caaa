#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// The start-up screen the advert manager moves to when adverts may not be requested.
// It tells the player so and goes on to the main menu after `Delay` seconds, or at once
// on Continue: without it a player who refused consent could never reach the game.
class NoAdsScreen : public platform::Behaviour {
 public:
  float Delay = 3.0f;

  void onStart() override;
  void Continue();

  static void reflect(platform::Reflector<NoAdsScreen>& r);

 private:
  bool leaving_ = false;
};

}  // namespace game

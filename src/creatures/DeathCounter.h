#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace platform {
class Text;
}

namespace game {

// Counts defeated enemies against the enemies placed under a container, shows
// "total/defeated" on the HUD and wins the level on the defeat that reaches the total.
class DeathCounter : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> EnemiesContainer;
  int TotalEnemies = 0;
  int RemainingEnemies = 0;  // defeated so far, despite the name
  platform::Ref<platform::Text> EnemiesText;
  platform::Ref<platform::GameObject> CounterHud;

  void onStart() override;

  void OnDeathCount();
  void EnemiesTextShown();

  static void reflect(platform::Reflector<DeathCounter>& r);
};

}  // namespace game

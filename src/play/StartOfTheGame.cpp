#include "play/StartOfTheGame.h"

#include "common/ProgressKeys.h"

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"

namespace game {

using platform::GameObject;

void StartOfTheGame::reflect(platform::Reflector<StartOfTheGame>& r) {
  r.describe("Shows the actual game once the demo has been played, the demo before.");
  r.field("ActualGame", &StartOfTheGame::ActualGame).field("DemoGame", &StartOfTheGame::DemoGame);
}

void StartOfTheGame::onStart() {
  const int demo = prefs().getInt(keys::kDemo);
  if (demo == 1) {
    if (GameObject* g = ActualGame.get()) g->setActive(true);
  } else if (demo == 0) {
    if (GameObject* g = DemoGame.get()) g->setActive(true);
  }
}

}  // namespace game

#include "scripting/triggers/AutoLevelComplete.h"

#include "play/gameManager.h"

#include "platform/core/Log.h"

namespace game {

void AutoLevelComplete::reflect(platform::Reflector<AutoLevelComplete>& r) {
  r.describe("On the last task: wins the level Delay seconds after each activation.");
  r.field("Delay", &AutoLevelComplete::Delay);
}

void AutoLevelComplete::onEnable() { startSequence(act()); }

platform::Sequence AutoLevelComplete::act() {
  co_await platform::wait(Delay);
  if (gameManager* gm = gameManager::instance.get())
    gm->OnLevelComplete();
  else
    platform::log::warning("AutoLevelComplete: no gameplay manager in the scene");
}

}  // namespace game

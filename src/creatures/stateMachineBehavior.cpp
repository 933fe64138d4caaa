#include "creatures/stateMachineBehavior.h"

#include "audio/SoundsManager.h"
#include "play/gameManager.h"

#include "platform/audio/AudioSource.h"

namespace game {

void stateMachineBehavior::reflect(platform::Reflector<stateMachineBehavior>& r) {
  r.describe("On a wolf's sub-state machine: entering it fails the level and sounds the wolf's death.");
  r.base<platform::StateBehaviour>();
}

void stateMachineBehavior::onStateMachineEnter(platform::Animator& /*animator*/, const std::string& /*machinePath*/) {
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  // A pack that closes in after the level is won or lost stays quiet.
  if (gm->gameStatus != GameStatus::GamePlaying) return;
  gm->OnLevelFail();
  if (gm->gameStatus != GameStatus::GameOver) return;
  if (SoundsManager* sm = SoundsManager::instance.get())
    if (platform::AudioSource* death = sm->WolfDeath.get()) death->play();
}

}  // namespace game

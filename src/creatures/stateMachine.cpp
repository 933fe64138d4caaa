/*
 * Passes entry into an animator's sub-state machine on to the game manager as a failed level;
 * while no manager instance is set, entry does nothing.
 */
#include "creatures/stateMachine.h"

#include "play/gameManager.h"

namespace game {

void stateMachine::reflect(platform::Reflector<stateMachine>& r) {
  r.describe("On a sub-state machine of an animator: entering it fails the level.");
  r.base<platform::StateBehaviour>();
}

void stateMachine::onStateMachineEnter(platform::Animator& /*animator*/, const std::string& /*machinePath*/) {
  if (gameManager* gm = gameManager::instance.get()) gm->OnLevelFail();
}

}  // namespace game

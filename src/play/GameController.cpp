/*
 * Turns contact with a named trigger object into a call to the task sequencer or the gameplay
 * manager. The other object's name picks the reaction, and the object is deactivated before the
 * call goes out. The receivers are looked up at each contact, and an absent one leads to a warning
 * instead of a null access.
 */
#include "play/GameController.h"

#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void GameController::reflect(platform::Reflector<GameController>& r) {
  r.describe("On the player: reacts once to each trigger object named TaskUpdate, LevelComplete or LevelFail.");
}

using platform::GameObject;

void GameController::onTriggerEnter(platform::Collider& other) {
  GameObject& o = other.gameObject();
  if (o.name() == "TaskUpdate") {
    // Hiding does not depend on finding a sequencer, so the trigger is used up in either case.
    o.setActive(false);
    if (TaskController* tasks = TaskController::instance.get())
      tasks->TaskUpdate(0);
    else
      platform::log::warning("GameController: no task sequencer in the scene");
  }
  if (o.name() == "LevelComplete") {
    o.setActive(false);
    if (gameManager* gm = gameManager::instance.get())
      gm->OnLevelComplete();
    else
      platform::log::warning("GameController: no gameplay manager in the scene");
    // Logged whether or not a manager was found.
    platform::log::info("LevelCOmpleted");
  }
  if (o.name() == "LevelFail") {
    o.setActive(false);
    if (gameManager* gm = gameManager::instance.get())
      gm->OnLevelFail();
    else
      platform::log::warning("GameController: no gameplay manager in the scene");
  }
}

}  // namespace game

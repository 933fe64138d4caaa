/*
 * Fails the level through the gameplay manager the first time a collider tagged "Finish" enters.
 */
#include "creatures/Death.h"

#include "play/gameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void Death::reflect(platform::Reflector<Death>& r) {
  r.describe("A death zone: the player entering it fails the level, once.");
  r.field("TaskDone", &Death::TaskDone);
}

void Death::onTriggerEnter(platform::Collider& other) {
  if (TaskDone || !other.gameObject().compareTag("Finish")) return;
  if (gameManager* gm = gameManager::instance.get())
    gm->OnLevelFail();
  else
    platform::log::warning("Death: no gameplay manager in the scene");
  // Set even when no manager was found, so the warning also appears once. Entries with other tags
  // return earlier and do not use it up.
  TaskDone = true;
}

}  // namespace game

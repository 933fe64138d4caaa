/*
 * Turns the number of children present at start into a kill countdown, and tells the gameplay
 * manager when it runs out.
 */
#include "creatures/MultipleKill.h"

#include "play/gameManager.h"

#include "platform/core/GameObject.h"

namespace game {

void MultipleKill::reflect(platform::Reflector<MultipleKill>& r) {
  r.describe("A kill goal: as many kills as its object has children (the animals to hunt); the last completes the level.")
      .instance(&MultipleKill::instance)
      .field("KillCount", &MultipleKill::KillCount)
      .op("OnKill", &MultipleKill::OnKill);
}

void MultipleKill::onStart() {
  KillCount = static_cast<int>(gameObject().childCount());
  instance = platform::Ref<MultipleKill>(this);
}

void MultipleKill::OnKill() {
  // With three children the count goes 2, 1, 0 and the third kill completes the level; with none,
  // the first kill takes it to -1 and completes it too.
  --KillCount;
  if (KillCount > 0) return;
  if (gameManager* manager = gameManager::instance.get())
    manager->OnLevelComplete();
  else
    once_.warn(0, "MultipleKill on \"{}\": no gameplay manager to complete the level", name());
}

}  // namespace game

/*
 * Takes hits passed on by Animal_AI and handles the death that follows. onHealhtCheck subtracts
 * the damage and calls die when health runs out; die silences the animal's other components first,
 * then reports to either the kill goal or the gameplay manager.
 */
#include "creatures/CheckHealth.h"

#include "creatures/Animal_AI.h"
#include "creatures/MultipleKill.h"
#include "guidance/LocationMarker.h"
#include "play/gameManager.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"

namespace game {

void CheckHealth::reflect(platform::Reflector<CheckHealth>& r) {
  r.describe("Beside Animal_AI: each attack collider's hit costs 10 health; at 0 or below the animal dies once and completes the level or counts toward its MultipleKill.")
      .field("health", &CheckHealth::health)
      .field("isOnce", &CheckHealth::isOnce)
      .field("DoMultipleKill", &CheckHealth::DoMultipleKill)
      .field("deathSound", &CheckHealth::deathSound)
      .op("onHealhtCheck", &CheckHealth::onHealhtCheck);
}

void CheckHealth::onHealhtCheck() {
  // Hits on a dead animal end here. With 25 health, hits leave 15, 5 and -5; the third kills and a
  // fourth changes nothing.
  if (health <= 0.0f) return;
  health -= kHitDamage;
  // At or below 0: a health that is no whole number of hits would otherwise step past
  // 0 and leave the animal alive for good, its kill goal out of reach.
  if (health <= 0.0f && !isOnce) die();
}

void CheckHealth::die() {
  platform::GameObject& self = gameObject();
  // Animal_AI plays a walk, run or attack clip each frame, which would cut off the death clip, and
  // while attacking it can clear isStopped, so it has to be disabled.
  if (auto* ai = self.getComponent<Animal_AI>()) ai->setEnabled(false);
  if (auto* agent = self.getComponent<platform::NavMeshAgent>()) agent->isStopped = true;
  if (auto* clips = self.getComponent<platform::Animation>()) clips->crossFade("Death");
  if (auto* source = self.getComponent<platform::AudioSource>(); source && deathSound) {
    source->clip = deathSound;
    source->play();
  }
  // The two outcomes exclude each other: an animal counted toward the goal does not complete the
  // level itself, even when the goal is missing.
  if (DoMultipleKill) {
    if (MultipleKill* goal = MultipleKill::instance.get())
      goal->OnKill();
    else
      once_.warn(kNoKillGoal, "CheckHealth on \"{}\": no multiple-kill goal to count this kill", name());
    if (auto* marker = self.getComponent<LocationMarker>()) marker->setEnabled(false);
  } else if (gameManager* manager = gameManager::instance.get()) {
    manager->OnLevelComplete();
  } else {
    once_.warn(kNoManager, "CheckHealth on \"{}\": no gameplay manager to complete the level", name());
  }
  platform::log::info("dead");
  isOnce = true;
}

}  // namespace game

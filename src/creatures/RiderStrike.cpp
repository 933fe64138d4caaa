/*
 * Fells the living enemies around the rider in a single pass over the EnemyHealth components in
 * the world. The key press and the registered operation both go through the same cooldown. Setting
 * the death flag is what FollowPlayer later reads to end its chase; the wander, the agent and the
 * animation are dealt with here at once.
 */
#include "creatures/RiderStrike.h"

#include "creatures/Enemy.h"
#include "creatures/EnemyHealth.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

namespace game {

using platform::GameObject;

namespace {
// Height is left out: an enemy at (3, 10, 0) is 3 away from a rider at the origin, within a Reach
// of 4.
float flatDistance(const platform::Vec3& a, const platform::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void RiderStrike::reflect(platform::Reflector<RiderStrike>& r) {
  r.describe("The rider's strike: pressing Key fells every living enemy within Reach, which then plays its death clip.");
  r.field("Reach", &RiderStrike::Reach)
      .field("Cooldown", &RiderStrike::Cooldown)
      .field("Key", &RiderStrike::Key)
      .field("DeathClip", &RiderStrike::DeathClip)
      .field("StrikeSound", &RiderStrike::StrikeSound)
      .op("Strike", &RiderStrike::Strike);
}

void RiderStrike::onUpdate() {
  if (!Key.empty() && world().system<platform::InputSystem>().keyPressed(Key)) Strike();
}

void RiderStrike::Strike() {
  // The cooldown starts even if nobody is hit. A strike at 10.0 s with Cooldown 0.5 blocks others
  // until 10.5 s.
  if (time() < nextStrike_) return;
  nextStrike_ = time() + Cooldown;
  if (platform::AudioSource* swish = StrikeSound.get()) swish->play();
  const platform::Vec3 here = transform().position();
  for (EnemyHealth* health : world().findObjectsOfType<EnemyHealth>()) {
    GameObject& enemy = health->gameObject();
    // Skipping the dead keeps an enemy from being counted twice or replaying its death clip.
    if (health->isDead || flatDistance(here, enemy.transform().position()) > Reach) continue;
    health->isDead = true;
    ++felled_;
    if (Enemy* wander = enemy.getComponent<Enemy>()) wander->setEnabled(false);
    if (platform::NavMeshAgent* agent = enemy.getComponent<platform::NavMeshAgent>()) {
      agent->isStopped = true;
      agent->resetPath();
    }
    // Alone and at once: an attack clip left fading out would still fire its events.
    if (platform::Animation* clips = enemy.getComponent<platform::Animation>()) clips->play(DeathClip);
  }
}

}  // namespace game

/*
 * Runs an enemy's chase as a switch between two movers: the navigation agent while the path to the
 * target is short enough, the Enemy wander otherwise. Each update counts the attack timer down and
 * then either chases, removes a dead enemy's chase, or does nothing. The attack hooks stand apart
 * from that path: they work on the collider of the shared EnemyHealth instance, not on this
 * object's own EnemyHealth field.
 */
#include "creatures/FollowPlayer.h"

#include "creatures/Enemy.h"
#include "creatures/EnemyHealth.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::GameObject;

namespace {

// Walks the hierarchy from the given object down. An inactive object ends its branch, so nothing
// below it is retagged; an object with another tag keeps it, but its children are still visited.
void tagUntagged(GameObject& o) {
  if (!o.activeInHierarchy()) return;
  if (o.compareTag("Untagged")) o.setTag("Enemy");
  for (GameObject* child : o.children()) tagUntagged(*child);
}

}  // namespace

void FollowPlayer::reflect(platform::Reflector<FollowPlayer>& r) {
  r.describe("Chases the player with the navigation agent inside minDistance and attacks every 3 s at the stopping distance.");
  r.field("EnemyHealth", &FollowPlayer::EnemyHealth)
      .field("minDistance", &FollowPlayer::minDistance)
      .field("count", &FollowPlayer::count)
      .field("target", &FollowPlayer::target)
      .field("navMeshAgent", &FollowPlayer::navMeshAgent)
      .field("AnimationObject", &FollowPlayer::AnimationObject)
      .field("TimeElapsed", &FollowPlayer::TimeElapsed)
      .field("patroling", &FollowPlayer::patroling)
      .field("AttackSound", &FollowPlayer::AttackSound)
      .op("TriggerEnable", &FollowPlayer::TriggerEnable)
      .op("TriggerDisabled", &FollowPlayer::TriggerDisabled)
      .rule("EnemyHealth is set and the object has a NavMeshAgent", [](const FollowPlayer& f, std::vector<platform::RuleFinding>& out) {
        if (!f.EnemyHealth)
          out.push_back({"EnemyHealth", "needs the enemy's EnemyHealth: without it the enemy never dies"});
        if (!f.gameObject().getComponent<platform::NavMeshAgent>())
          out.push_back({"", "a chase needs a NavMeshAgent on the same object"});
      });
}

void FollowPlayer::onStart() {
  target = platform::Ref<GameObject>(world().findWithTag("Player"));
  navMeshAgent = platform::Ref<platform::NavMeshAgent>(gameObject().getComponent<platform::NavMeshAgent>());
  if (platform::NavMeshAgent* agent = navMeshAgent.get()) agent->updateUpAxis = false;
  patroling = platform::Ref<Enemy>(gameObject().getComponent<Enemy>());
  // An animation assigned beforehand is kept; only an empty reference falls back to the one on
  // this object.
  if (!AnimationObject) AnimationObject = platform::Ref<platform::Animation>(gameObject().getComponent<platform::Animation>());
  tagUntagged(gameObject());
}

// Without a health reference the answer is false, so the enemy keeps chasing. The flag limits the
// warning to one, since this is asked on every update.
bool FollowPlayer::dead() {
  if (const game::EnemyHealth* health = EnemyHealth.get()) return health->isDead;
  if (!warnedHealth_) {
    warnedHealth_ = true;
    platform::log::warningf("FollowPlayer on \"{}\": no EnemyHealth; the enemy is taken as alive",
                            gameObject().path());
  }
  return false;
}

void FollowPlayer::onUpdate() {
  TimeElapsed -= deltaTime();
  platform::NavMeshAgent* agent = navMeshAgent.get();
  GameObject* prey = target.get();
  if (prey && agent && agent->isActiveAndEnabled() && !dead()) {
    chase(*agent, *prey);
  } else if (dead()) {
    world().destroy(this);
  }
}

// Hands movement back to the wander. The agent is stopped in the same step so that the two do not
// both drive the object.
void FollowPlayer::wanderInstead(platform::NavMeshAgent& agent) {
  if (Enemy* wander = patroling.get()) wander->setEnabled(true);
  agent.isStopped = true;
}

void FollowPlayer::chase(platform::NavMeshAgent& agent, GameObject& prey) {
  // A player off the mesh, or beyond its snap distance, gives no path, and with it a
  // remaining distance of 0 that would read as "arrived" from any distance.
  if (!agent.setDestination(prey.transform().position()) || !agent.hasPath()) {
    wanderInstead(agent);
    return;
  }
  const float remaining = agent.remainingDistance();
  const auto within = static_cast<float>(minDistance);
  // The comparison is strict: with minDistance 50, a path of 49.9 is chased and one of exactly 50
  // leaves the enemy wandering.
  if (remaining < within) {
    if (Enemy* wander = patroling.get()) wander->setEnabled(false);
    agent.isStopped = false;
  } else {
    wanderInstead(agent);
  }
  platform::Animation* clips = AnimationObject.get();
  // An agent halts within a hair of its stopping distance, not exactly on it.
  const bool arrived = remaining <= agent.stoppingDistance + kArrivalTolerance;
  if (!arrived && remaining < within && clips) clips->play("Run");
  // The timer starts at 0 and keeps falling while the enemy is away, so the first attack comes
  // without a wait on arrival. After an attack it is set to 3; with updates 0.5 s apart it reaches
  // 0 on the sixth, which is not yet below 0, and the seventh attacks.
  if (arrived && TimeElapsed < 0.0f) {
    TimeElapsed = kAttackInterval;
    if (clips) clips->play("Attack");
  }
}

void FollowPlayer::TriggerEnable() {
  const game::EnemyHealth* health = game::EnemyHealth::instance.get();
  if (!health) return;
  platform::Ref<platform::Collider> trigger = health->mAttackTrigger;
  if (platform::Collider* c = trigger.get()) {
    c->setEnabled(true);
    startSequence(closeTrigger(trigger));
  }
}

// The reference is taken by value, so the coroutine holds its own copy across the wait, and the
// collider is looked up again afterwards instead of being kept as a raw pointer.
platform::Sequence FollowPlayer::closeTrigger(platform::Ref<platform::Collider> trigger) {
  co_await platform::wait(kTriggerTime);
  if (platform::Collider* c = trigger.get()) c->setEnabled(false);
}

void FollowPlayer::TriggerDisabled() {
  const game::EnemyHealth* health = game::EnemyHealth::instance.get();
  if (!health) return;
  if (platform::Collider* c = health->mAttackTrigger.get()) c->setEnabled(false);
}

}  // namespace game

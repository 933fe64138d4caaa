/*
 * Sends a navigation agent after one tagged object and matches the animation to the distance left.
 * The references are resolved at start, and each update renews the destination before it compares
 * the remaining path with the stopping distance. A missing target or agent ends the update with a
 * warning, while a missing animator costs only the animation.
 */
#include "creatures/FollowMe.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace game {

void FollowMe::reflect(platform::Reflector<FollowMe>& r) {
  r.describe("A companion animal that follows the horse (tagged \"Player\", or \"Animal\" without StorMode) on the navigation mesh and idles when close.")
      .field("minDistance", &FollowMe::minDistance)
      .field("count", &FollowMe::count)
      .field("target", &FollowMe::target)
      .field("navMeshAgent", &FollowMe::navMeshAgent)
      .field("AnimationObject", &FollowMe::AnimationObject)
      .field("TimeElapsed", &FollowMe::TimeElapsed)
      .field("StorMode", &FollowMe::StorMode);
}

void FollowMe::onStart() {
  // The tag is chosen once, at start: changing StorMode later alters the warning text below but
  // not the target already found.
  target = platform::Ref<platform::GameObject>(world().findWithTag(StorMode ? "Player" : "Animal"));
  navMeshAgent = platform::Ref<platform::NavMeshAgent>(gameObject().getComponent<platform::NavMeshAgent>());
  if (!AnimationObject)
    AnimationObject = platform::Ref<platform::Animator>(gameObject().getComponent<platform::Animator>());
}

void FollowMe::onUpdate() {
  TimeElapsed -= deltaTime();
  platform::GameObject* leader = target.get();
  platform::NavMeshAgent* agent = navMeshAgent.get();
  if (!leader)
    return once_.warn(kNoTarget, "FollowMe on \"{}\": no object tagged \"{}\" to follow", name(),
                      StorMode ? "Player" : "Animal");
  if (!agent) return once_.warn(kNoAgent, "FollowMe on \"{}\": no navigation agent; the companion stays", name());
  if (!agent->enabled()) return;
  agent->setDestination(leader->transform().position());
  platform::Animator* body = AnimationObject.get();
  if (!body) once_.warn(kNoBody, "FollowMe on \"{}\": no state machine; the companion moves without its states", name());
  // With a stopping distance of 5, a remaining 4 stops the agent and plays Idle, and 6 releases it
  // and plays Run. Exactly 5 releases it without playing either state.
  if (agent->remainingDistance() < agent->stoppingDistance) {
    if (body) body->play("Idle");
    agent->isStopped = true;
  } else {
    agent->isStopped = false;
  }
  if (agent->remainingDistance() > agent->stoppingDistance && body) body->play("Run");
}

}  // namespace game

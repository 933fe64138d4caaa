#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <memory>

namespace platform {
class Animation;
class Collider;
class NavMeshAgent;
struct AudioClip;
}  // namespace platform

namespace game {

class Enemy;
class EnemyHealth;

// The chase: while the player is nearer than minDistance along the navigation path the
// wander is off and the agent runs after the player, attacking at most every 3 seconds
// once at the stopping distance. A dead enemy's chase removes itself.
class FollowPlayer : public platform::Behaviour {
 public:
  static constexpr float kAttackInterval = 3.0f;
  static constexpr float kTriggerTime = 0.5f;
  static constexpr float kArrivalTolerance = 0.01f;

  static inline platform::Ref<platform::GameObject> player;
  platform::Ref<game::EnemyHealth> EnemyHealth;
  int minDistance = 50;
  int count = 0;
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::NavMeshAgent> navMeshAgent;
  platform::Ref<platform::Animation> AnimationObject;
  float TimeElapsed = 0.0f;
  platform::Ref<Enemy> patroling;
  std::shared_ptr<platform::AudioClip> AttackSound;

  void onStart() override;
  void onUpdate() override;

  // Animation-event hooks of the attack clip. They switch the attack trigger of the
  // class-wide EnemyHealth instance, and skip while there is none.
  void TriggerEnable();
  void TriggerDisabled();

  static void reflect(platform::Reflector<FollowPlayer>& r);

 private:
  void chase(platform::NavMeshAgent& agent, platform::GameObject& prey);
  void wanderInstead(platform::NavMeshAgent& agent);
  bool dead();
  platform::Sequence closeTrigger(platform::Ref<platform::Collider> trigger);

  bool warnedHealth_ = false;
};

}  // namespace game

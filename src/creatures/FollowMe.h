#pragma once
// A companion animal: it follows the rider's horse (the object tagged "Player" in story
// mode, else the one tagged "Animal") over the navigation mesh and idles when close.

#include "common/WarnOnce.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace game {

class FollowMe : public platform::Behaviour {
 public:
  int minDistance = 50;
  int count = 0;
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::NavMeshAgent> navMeshAgent;
  platform::Ref<platform::Animator> AnimationObject;
  float TimeElapsed = 0.0f;
  bool StorMode = false;

  void onStart() override;
  void onUpdate() override;

  static void reflect(platform::Reflector<FollowMe>& r);

 private:
  enum Missing : unsigned { kNoTarget, kNoAgent, kNoBody };
  WarnOnce once_;
};

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Ends the current task when the player (story mode) or the horse ("Finish") enters it,
// once, with the pickup sound and the confetti.
class TaskOnTrigger : public platform::Behaviour {
 public:
  bool TaskDone = false;
  bool StoryMode = false;
  platform::Ref<platform::GameObject> Confettis;

  void onTriggerEnter(platform::Collider& other) override;
  static void reflect(platform::Reflector<TaskOnTrigger>& r);
};

}  // namespace game

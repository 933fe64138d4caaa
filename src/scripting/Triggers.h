/*
 * Declares three components whose public fields hold their settings and their done flags, so both
 * can be set before they run.
 */
#pragma once
// Components that end a task or the level from the scene content.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace game {

class AutoTaskUpdate : public platform::Behaviour {
 public:
  float Delay = 0.0f;
  // True means the update has already happened. Content that starts with true keeps TaskUpdater
  // from doing anything.
  bool IsOnce = false;

  void onStart() override;
  void TaskUpdater();
  static void reflect(platform::Reflector<AutoTaskUpdate>& r);
};

class TaskOnTrigger : public platform::Behaviour {
 public:
  // Latch for the first accepted entry; while true, onTriggerEnter returns before looking at the
  // collider.
  bool TaskDone = false;
  bool StoryMode = false;
  platform::Ref<platform::GameObject> Confettis;

  void onTriggerEnter(platform::Collider& other) override;
  static void reflect(platform::Reflector<TaskOnTrigger>& r);
};

class AutoLevelComplete : public platform::Behaviour {
 public:
  float Delay = 0.0f;

  void onEnable() override;
  static void reflect(platform::Reflector<AutoLevelComplete>& r);

 private:
  platform::Sequence act();
};

}  // namespace game

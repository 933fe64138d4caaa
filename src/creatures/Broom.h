#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace platform {
class Image;
}

namespace game {

class TaskController;

// The sweeping task: each trash patch the broom touches shrinks away and fills the
// progress bar one step; the last one ends the task half a second later.
class Broom : public platform::Behaviour {
 public:
  static constexpr float kShrinkTime = 1.0f;
  static constexpr float kFillTime = 1.0f;
  static constexpr float kTaskDelay = 0.5f;

  int totalPatches = 0;
  int Progress = 0;
  platform::Ref<platform::GameObject> GarbageContainer;
  platform::Ref<TaskController> taskController;
  platform::Ref<platform::Image> ProgressFillImg;
  float ProgressVal = 0.0f;

  void onStart() override;
  void onTriggerEnter(platform::Collider& other) override;

  static void reflect(platform::Reflector<Broom>& r);

 private:
  void swept();
};

}  // namespace game

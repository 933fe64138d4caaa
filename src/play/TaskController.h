#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace platform {
class Image;
}

namespace game {

// Keeps exactly one task of the level active and swaps to the next behind a fade.
class TaskController : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> Tasks;
  platform::Ref<platform::Image> Fader;
  int CurrentTaskNumber = 0;
  static inline platform::Ref<TaskController> instance;

  void onStart() override;

  void TaskUpdate(int TaskNum);
  void TaskUpdateWithDelay(float delay);

  static void reflect(platform::Reflector<TaskController>& r);

 private:
  bool pastLastTask();
  void swapToCurrent();
  platform::Sequence swapAfter(float seconds);
  platform::Sequence delayedFade(float delay);
};

}  // namespace game

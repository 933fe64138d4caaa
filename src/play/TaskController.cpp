#include "play/TaskController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace game {

using platform::Image;
using platform::Ref;

namespace {
platform::Tween fadeTo(Image& image, float alpha, float duration) {
  return platform::tweenAlpha(image, alpha, duration);
}
}  // namespace

void TaskController::reflect(platform::Reflector<TaskController>& r) {
  r.describe("On a level tree: its children are the tasks; keeps one active and swaps to the next behind a fade.");
  r.instance(&TaskController::instance)
      .field("Tasks", &TaskController::Tasks)
      .field("Fader", &TaskController::Fader)
      .field("CurrentTaskNumber", &TaskController::CurrentTaskNumber)
      .op("TaskUpdate", &TaskController::TaskUpdate)
      .op("TaskUpdateWithDelay", &TaskController::TaskUpdateWithDelay);
}

void TaskController::onStart() {
  if (!instance) instance = Ref<TaskController>(this);
  Tasks.clear();
  for (std::size_t i = 0; i < gameObject().childCount(); ++i)
    Tasks.emplace_back(gameObject().child(i));
  // The number counts from one: 0 becomes 1 here, which stands for Tasks[0]. No child is switched,
  // so the first task's visibility comes from the scene.
  CurrentTaskNumber = CurrentTaskNumber + 1;
}

bool TaskController::pastLastTask() {
  // With three tasks, number 2 may still advance to 3, while 3 is refused.
  if (CurrentTaskNumber >= static_cast<int>(Tasks.size())) {
    platform::log::warningf("Task advance ignored: task {} is the last of {}", CurrentTaskNumber,
                            Tasks.size());
    return true;
  }
  return false;
}

void TaskController::swapToCurrent() {
  // Clearing the whole list first means the swap need not know which task was showing, even after
  // two quick advances.
  for (auto& task : Tasks)
    if (task) task->setActive(false);
  const int index = CurrentTaskNumber - 1;
  if (index >= 0 && index < static_cast<int>(Tasks.size()) && Tasks[static_cast<std::size_t>(index)])
    Tasks[static_cast<std::size_t>(index)]->setActive(true);
}

void TaskController::TaskUpdate(int /*TaskNum*/) {
  platform::log::info("task updated called");
  if (pastLastTask()) return;
  CurrentTaskNumber = CurrentTaskNumber + 1;
  Image* fader = Fader.get();
  if (!fader) {
    platform::log::warning("TaskController has no Fader; swapping without a fade");
    // Matches the faded route: one second of fade plus the 0.1 second wait before the swap.
    startSequence(swapAfter(1.1f));
    return;
  }
  // The tween belongs to the fader and can outlive this controller, so the callbacks hold a Ref
  // and test it instead of capturing this.
  Ref<TaskController> self(this);
  fadeTo(*fader, 1.0f, 1.0f).onComplete([self] {
    TaskController* me = self.get();
    Image* f = me ? me->Fader.get() : nullptr;
    if (!me || !f) return;
    fadeTo(*f, 0.0f, 1.0f).onStart([self] {
      if (TaskController* m = self.get(); m && m->gameObject().activeInHierarchy())
        m->startSequence(m->swapAfter(0.1f));
    });
  });
}

platform::Sequence TaskController::swapAfter(float seconds) {
  platform::log::info("task updated");
  co_await platform::wait(seconds);
  swapToCurrent();
}

void TaskController::TaskUpdateWithDelay(float delay) {
  platform::log::info("task updated called");
  if (pastLastTask()) return;
  CurrentTaskNumber = CurrentTaskNumber + 1;
  startSequence(delayedFade(delay));
}

// Unlike TaskUpdate, this swaps at the moment the fade is complete and then fades back. The fader
// is looked up after the wait, as it may have gone meanwhile.
platform::Sequence TaskController::delayedFade(float delay) {
  platform::log::info("task updated");
  co_await platform::wait(delay);
  Image* fader = Fader.get();
  if (!fader) {
    swapToCurrent();
    co_return;
  }
  Ref<TaskController> self(this);
  fadeTo(*fader, 1.0f, 1.0f).onComplete([self] {
    TaskController* me = self.get();
    if (!me) return;
    me->swapToCurrent();
    if (Image* f = me->Fader.get()) fadeTo(*f, 0.0f, 1.0f);
  });
}

}  // namespace game

#include "scripting/triggers/AutoTaskUpdate.h"

#include "play/TaskController.h"

#include "platform/core/Log.h"

namespace game {

void AutoTaskUpdate::reflect(platform::Reflector<AutoTaskUpdate>& r) {
  r.describe("On a task: ends it Delay seconds after the task starts, once.");
  r.field("Delay", &AutoTaskUpdate::Delay)
      .field("IsOnce", &AutoTaskUpdate::IsOnce)
      .op("TaskUpdater", &AutoTaskUpdate::TaskUpdater);
}

void AutoTaskUpdate::onStart() {
  invoke(Delay, [this] { TaskUpdater(); });
}

void AutoTaskUpdate::TaskUpdater() {
  if (IsOnce) return;
  if (TaskController* tasks = TaskController::instance.get())
    tasks->TaskUpdate(0);
  else
    platform::log::warning("AutoTaskUpdate: no task sequencer in the scene");
  IsOnce = true;
}

}  // namespace game

/*
 * Reports progress to the task and gameplay managers after a delay, on a collider entering, or on
 * being enabled. Managers are looked up through their static instance at the moment of use, and a
 * missing one is logged rather than dereferenced. Two of the components keep a flag that makes
 * later calls return at once.
 */
#include "scripting/Triggers.h"

#include "audio/SoundsManager.h"
#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void AutoTaskUpdate::reflect(platform::Reflector<AutoTaskUpdate>& r) {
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
  // Set even when no TaskController was found, so a repeated call neither updates the task nor
  // logs again.
  IsOnce = true;
}

void TaskOnTrigger::reflect(platform::Reflector<TaskOnTrigger>& r) {
  r.field("TaskDone", &TaskOnTrigger::TaskDone)
      .field("StoryMode", &TaskOnTrigger::StoryMode)
      .field("Confettis", &TaskOnTrigger::Confettis);
}

void TaskOnTrigger::onTriggerEnter(platform::Collider& other) {
  if (TaskDone) return;
  const platform::GameObject& entering = other.gameObject();
  // StoryMode chooses which tag counts: "Player" when true, "Finish" when false. Other colliders
  // leave TaskDone unset, so a later match still works.
  const bool reacts = StoryMode ? entering.compareTag("Player") : entering.compareTag("Finish");
  if (!reacts) return;
  if (TaskController* tasks = TaskController::instance.get())
    tasks->TaskUpdate(0);
  else
    platform::log::warning("TaskOnTrigger: no task sequencer in the scene");
  // The sound and the confetti are optional: each is skipped when its reference is empty.
  if (SoundsManager* sm = SoundsManager::instance.get())
    if (platform::AudioSource* pickup = sm->PickupSound.get()) pickup->play();
  if (platform::GameObject* c = Confettis.get()) c->setActive(true);
  TaskDone = true;
}

void AutoLevelComplete::reflect(platform::Reflector<AutoLevelComplete>& r) {
  r.field("Delay", &AutoLevelComplete::Delay);
}

void AutoLevelComplete::onEnable() { startSequence(act()); }

platform::Sequence AutoLevelComplete::act() {
  co_await platform::wait(Delay);
  // Looked up after the wait, so a manager that appears during Delay is still found.
  if (gameManager* gm = gameManager::instance.get())
    gm->OnLevelComplete();
  else
    platform::log::warning("AutoLevelComplete: no gameplay manager in the scene");
}

}  // namespace game

#include "scripting/triggers/TaskOnTrigger.h"

#include "audio/SoundsManager.h"
#include "play/TaskController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void TaskOnTrigger::reflect(platform::Reflector<TaskOnTrigger>& r) {
  r.describe("On a task's trigger zone: ends the task once the player (StoryMode) or the horse's Finish probe enters.");
  r.field("TaskDone", &TaskOnTrigger::TaskDone)
      .field("StoryMode", &TaskOnTrigger::StoryMode)
      .field("Confettis", &TaskOnTrigger::Confettis)
      .triggerZone([](const TaskOnTrigger& t) { return std::string(t.StoryMode ? "Player" : "Finish"); });
}

void TaskOnTrigger::onTriggerEnter(platform::Collider& other) {
  if (TaskDone) return;
  const platform::GameObject& entering = other.gameObject();
  const bool reacts = StoryMode ? entering.compareTag("Player") : entering.compareTag("Finish");
  if (!reacts) return;
  if (TaskController* tasks = TaskController::instance.get())
    tasks->TaskUpdate(0);
  else
    platform::log::warning("TaskOnTrigger: no task sequencer in the scene");
  if (SoundsManager* sm = SoundsManager::instance.get())
    if (platform::AudioSource* pickup = sm->PickupSound.get()) pickup->play();
  if (platform::GameObject* c = Confettis.get()) c->setActive(true);
  TaskDone = true;
}

}  // namespace game

/*
 * Enters the sixteen scripting components in the registry, each as a pair of C++ type and text
 * name. The activators come first, then the triggers, then the dialogue types.
 */
#include "scripting/RegisterScripting.h"

#include "scripting/activators/AutoActive.h"
#include "scripting/activators/AutoDeActiveObjects.h"
#include "scripting/activators/AutoDestroy.h"
#include "scripting/activators/AutoSkinnedMesh.h"
#include "scripting/activators/AutoTimeScale.h"
#include "scripting/activators/Destroy.h"
#include "scripting/activators/Invoke.h"
#include "scripting/activators/SetActiveStatus.h"
#include "scripting/activators/SetActiveStatusMultiObj.h"
#include "scripting/dialogue/CurrentText.h"
#include "scripting/dialogue/DialogueControllers.h"
#include "scripting/dialogue/TextTyper.h"
#include "scripting/triggers/AutoLevelComplete.h"
#include "scripting/triggers/AutoTaskUpdate.h"
#include "scripting/triggers/TaskOnTrigger.h"
#include "scripting/triggers/TriggerEvent.h"

namespace game {

// The quoted name is independent of the class name: renaming a class leaves it untouched, and
// changing the string alters the name under which the type is registered.
void register_scripting(platform::Registry& registry) {
  registry.add<AutoActive>("AutoActive");
  registry.add<SetActiveStatusMultiObj>("SetActiveStatusMultiObj");
  registry.add<SetActiveStatus>("SetActiveStatus");
  registry.add<AutoSkinnedMesh>("AutoSkinnedMesh");
  registry.add<AutoDeActiveObjects>("AutoDeActiveObjects");
  registry.add<AutoTimeScale>("AutoTimeScale");
  registry.add<AutoDestroy>("AutoDestroy");
  // Destroy and Invoke are the component classes of namespace game, found unqualified because this
  // function is in the same namespace.
  registry.add<Destroy>("Destroy");
  registry.add<Invoke>("Invoke");
  registry.add<AutoTaskUpdate>("AutoTaskUpdate");
  registry.add<TaskOnTrigger>("TaskOnTrigger");
  registry.add<AutoLevelComplete>("AutoLevelComplete");
  registry.add<TriggerEvent>("TriggerEvent");
  registry.add<DialogueControllers>("DialogueControllers");
  registry.add<CurrentText>("CurrentText");
  registry.add<TextTyper>("TextTyper");
}

}  // namespace game

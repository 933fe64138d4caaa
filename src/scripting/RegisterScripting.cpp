/*
 * Enters the components of the scripting headers in the registry, each under a string name.
 * Lookups such as registry.find go by that string.
 */
#include "scripting/RegisterScripting.h"

#include "scripting/Activators.h"
#include "scripting/Dialogue.h"
#include "scripting/Triggers.h"

namespace game {

void register_scripting(platform::Registry& registry) {
  // The string is separate from the C++ name. When a class is renamed, the string has to stay, or
  // content that names it no longer finds the type.
  registry.add<AutoActive>("AutoActive");
  registry.add<SetActiveStatusMultiObj>("SetActiveStatusMultiObj");
  registry.add<SetActiveStatus>("SetActiveStatus");
  registry.add<AutoSkinnedMesh>("AutoSkinnedMesh");
  registry.add<AutoDeActiveObjects>("AutoDeActiveObjects");
  registry.add<AutoTimeScale>("AutoTimeScale");
  registry.add<AutoDestroy>("AutoDestroy");
  registry.add<Destroy>("Destroy");
  registry.add<Invoke>("Invoke");
  registry.add<AutoTaskUpdate>("AutoTaskUpdate");
  registry.add<TaskOnTrigger>("TaskOnTrigger");
  registry.add<AutoLevelComplete>("AutoLevelComplete");
  registry.add<DialogueControllers>("DialogueControllers");
  registry.add<CurrentText>("CurrentText");
  registry.add<TextTyper>("TextTyper");
}

}  // namespace game

/*
 * Hands the registry two scene rules, each with a description, a list of component type names and
 * the function that does the checking. The type names are plain strings, so renaming a component
 * type means changing them here too; the compiler will not notice.
 */
#include "checks/RegisterChecks.h"

#include "checks/LevelChecks.h"
#include "checks/ZoneChecks.h"

#include "platform/content/Registry.h"

namespace game {

void register_checks(platform::Registry& registry) {
  registry.addSceneRule(
      {"a component that listens on a trigger zone has a trigger collider on its object, and "
       "some collider in the scene carries the tag it waits for",
       {"TaskOnTrigger", "CheckTriggers"},
       checkZones});
  registry.addSceneRule(
      {"each level tree holds a task sequencer whose first task alone is active; every "
       "objective can be reached on the navigation mesh from the level's start marker; "
       "zones named like TaskUpdate, LevelComplete or LevelFail are spelt exactly",
       {"gameManager", "TaskController", "GameController", "CheckPoints", "TaskOnTrigger"},
       checkLevels});
}

}  // namespace game

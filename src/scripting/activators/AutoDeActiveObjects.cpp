/*
 * Runs the same delayed switch as AutoActive, but with the status fixed at DeActive.
 */
#include "scripting/activators/AutoDeActiveObjects.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void AutoDeActiveObjects::reflect(platform::Reflector<AutoDeActiveObjects>& r) {
  r.describe("Sets ObjectsToActive inactive Delay seconds after each activation.");
  r.field("ObjectsToActive", &AutoDeActiveObjects::ObjectsToActive)
      .field("Delay", &AutoDeActiveObjects::Delay);
}
// kStatus is a constant and is not reflected, so content can set only the targets and the delay.
void AutoDeActiveObjects::onEnable() { startSequence(switchAfterDelay(Delay, kStatus, ObjectsToActive)); }

}  // namespace game

#include "scripting/activators/AutoDeActiveObjects.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void AutoDeActiveObjects::reflect(platform::Reflector<AutoDeActiveObjects>& r) {
  r.field("ObjectsToActive", &AutoDeActiveObjects::ObjectsToActive)
      .field("Delay", &AutoDeActiveObjects::Delay);
}
void AutoDeActiveObjects::onEnable() { startSequence(switchAfterDelay(Delay, kStatus, ObjectsToActive)); }

}  // namespace game

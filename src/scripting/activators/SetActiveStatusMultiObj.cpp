#include "scripting/activators/SetActiveStatusMultiObj.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void SetActiveStatusMultiObj::reflect(platform::Reflector<SetActiveStatusMultiObj>& r) {
  r.describe("Sets the objects in Obj active or inactive Delay seconds after each activation.");
  r.field("activeStatus", &SetActiveStatusMultiObj::activeStatus)
      .field("Delay", &SetActiveStatusMultiObj::Delay)
      .field("Obj", &SetActiveStatusMultiObj::Obj);
}
void SetActiveStatusMultiObj::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, Obj)); }

}  // namespace game

#include "scripting/activators/SetActiveStatusMultiObj.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void SetActiveStatusMultiObj::reflect(platform::Reflector<SetActiveStatusMultiObj>& r) {
  r.field("activeStatus", &SetActiveStatusMultiObj::activeStatus)
      .field("Delay", &SetActiveStatusMultiObj::Delay)
      .field("Obj", &SetActiveStatusMultiObj::Obj);
}
void SetActiveStatusMultiObj::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, Obj)); }

}  // namespace game

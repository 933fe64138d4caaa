#include "scripting/activators/AutoActive.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void AutoActive::reflect(platform::Reflector<AutoActive>& r) {
  r.field("activeStatus", &AutoActive::activeStatus)
      .field("TargetObj", &AutoActive::TargetObj)
      .field("Delay", &AutoActive::Delay);
}
void AutoActive::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, TargetObj)); }

}  // namespace game

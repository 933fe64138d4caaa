/*
 * Hands the delay, the status and the target objects to the shared switchAfterDelay sequence on
 * each enable.
 */
#include "scripting/activators/AutoActive.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void AutoActive::reflect(platform::Reflector<AutoActive>& r) {
  r.describe("Sets its targets active or inactive Delay seconds after each activation of its object.");
  r.field("activeStatus", &AutoActive::activeStatus)
      .field("TargetObj", &AutoActive::TargetObj)
      .field("Delay", &AutoActive::Delay);
}
// Started from onEnable, not onStart, so a later reactivation begins a new delay.
void AutoActive::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, TargetObj)); }

}  // namespace game

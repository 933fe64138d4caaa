#include "scripting/activators/SetActiveStatus.h"

#include "scripting/activators/DelayedSwitch.h"

namespace game {

void SetActiveStatus::reflect(platform::Reflector<SetActiveStatus>& r) {
  r.describe("Sets its own object active or inactive Delay seconds after each activation.");
  r.field("activeStatus", &SetActiveStatus::activeStatus).field("Delay", &SetActiveStatus::Delay);
}
void SetActiveStatus::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, gameObject())); }

}  // namespace game

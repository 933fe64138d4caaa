#include "scripting/activators/AutoActive.h"

#include "platform/core/GameObject.h"

namespace game {

void AutoActive::reflect(platform::Reflector<AutoActive>& r) {
  r.field("activeStatus", &AutoActive::activeStatus)
      .field("TargetObj", &AutoActive::TargetObj)
      .field("Delay", &AutoActive::Delay);
}
void AutoActive::onEnable() { startSequence(act()); }
platform::Sequence AutoActive::act() {
  co_await platform::wait(Delay);
  if (activeStatus == Status::DeActive)
    platform::setActive(TargetObj, false);
  else if (activeStatus == Status::Active)
    platform::setActive(TargetObj, true);
}

}  // namespace game

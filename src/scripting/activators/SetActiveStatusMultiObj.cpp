#include "scripting/activators/SetActiveStatusMultiObj.h"

#include "platform/core/GameObject.h"

namespace game {

void SetActiveStatusMultiObj::reflect(platform::Reflector<SetActiveStatusMultiObj>& r) {
  r.field("activeStatus", &SetActiveStatusMultiObj::activeStatus)
      .field("Delay", &SetActiveStatusMultiObj::Delay)
      .field("Obj", &SetActiveStatusMultiObj::Obj);
}
void SetActiveStatusMultiObj::onEnable() { startSequence(act()); }
platform::Sequence SetActiveStatusMultiObj::act() {
  co_await platform::wait(Delay);
  if (activeStatus == ObjActiveStatus::DeActive)
    platform::setActive(Obj, false);
  else if (activeStatus == ObjActiveStatus::Active)
    platform::setActive(Obj, true);
}

}  // namespace game

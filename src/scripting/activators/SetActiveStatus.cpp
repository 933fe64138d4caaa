#include "scripting/activators/SetActiveStatus.h"

#include "platform/core/GameObject.h"

namespace game {

void SetActiveStatus::reflect(platform::Reflector<SetActiveStatus>& r) {
  r.field("activeStatus", &SetActiveStatus::activeStatus).field("Delay", &SetActiveStatus::Delay);
}
void SetActiveStatus::onEnable() { startSequence(act()); }
platform::Sequence SetActiveStatus::act() {
  co_await platform::wait(Delay);
  if (activeStatus == ActiveStatus::DeActive)
    gameObject().setActive(false);
  else if (activeStatus == ActiveStatus::Active)
    gameObject().setActive(true);
}

}  // namespace game

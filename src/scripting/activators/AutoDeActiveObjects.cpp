#include "scripting/activators/AutoDeActiveObjects.h"

#include "platform/core/GameObject.h"

namespace game {

void AutoDeActiveObjects::reflect(platform::Reflector<AutoDeActiveObjects>& r) {
  r.field("ObjectsToActive", &AutoDeActiveObjects::ObjectsToActive)
      .field("Delay", &AutoDeActiveObjects::Delay);
}
void AutoDeActiveObjects::onEnable() { startSequence(act()); }
platform::Sequence AutoDeActiveObjects::act() {
  co_await platform::wait(Delay);
  platform::setActive(ObjectsToActive, false);
}

}  // namespace game

#include "scripting/activators/AutoDestroy.h"

#include "platform/core/World.h"

namespace game {

void AutoDestroy::onStart() { startSequence(act()); }
platform::Sequence AutoDestroy::act() {
  co_await platform::wait(3.0f);
  world().destroy(&gameObject());
}

}  // namespace game

/*
 * Starts one coroutine in onStart that waits and then removes the object carrying it.
 */
#include "scripting/activators/AutoDestroy.h"

#include "platform/content/Registry.h"
#include "platform/core/World.h"

namespace game {

void AutoDestroy::reflect(platform::Reflector<AutoDestroy>& r) {
  r.describe("Destroys its object three seconds of game time after it starts (confetti and other one-off effects).");
}

void AutoDestroy::onStart() { startSequence(act()); }
platform::Sequence AutoDestroy::act() {
  co_await platform::wait(3.0f);
  // Kept as the last step because it destroys the object this component belongs to.
  world().destroy(&gameObject());
}

}  // namespace game

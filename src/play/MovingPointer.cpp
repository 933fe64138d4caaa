#include "play/MovingPointer.h"

#include "play/Xvalue.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace game {

void MovingPointer::reflect(platform::Reflector<MovingPointer>& r) {
  r.describe(
      "The pointer an animation sweeps across the multiplier bar; it takes the multiplier of the last zone it "
      "entered.");
  r.field("currentMultiplier", &MovingPointer::currentMultiplier).field("Pointer", &MovingPointer::Pointer);
}

void MovingPointer::onTriggerEnter(platform::Collider& other) {
  platform::GameObject& zone = other.gameObject();
  // Objects without an Image are not taken for zones and pass silently; an Image without an Xvalue
  // earns the warning below.
  if (!zone.getComponent<platform::Image>()) return;
  if (const Xvalue* x = zone.getComponent<Xvalue>()) {
    currentMultiplier = x->multiplier;
    return;
  }
  platform::log::warningf("Multiplier zone \"{}\" has no Xvalue; the multiplier stays {}", zone.path(),
                          currentMultiplier);
}

}  // namespace game

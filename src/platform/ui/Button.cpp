/*
 * Exposes onClick to reflection on top of the Selectable fields, and invokes it on activation
 * wherever the touch landed.
 */
#include "platform/ui/Button.h"

#include "platform/content/Registry.h"

namespace platform {

void Button::reflect(Reflector<Button>& r) {
  r.describe("A clickable widget; onClick calls the operations it is bound to.");
  r.base<Selectable>().field("onClick", &Button::onClick);
}

void Button::activate(Vec2 /*screenPoint*/) { onClick.invoke(); }

}  // namespace platform

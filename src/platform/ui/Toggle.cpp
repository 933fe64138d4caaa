/*
 * Holds an on/off state and passes on real changes. A click and a call to setIsOn share one path:
 * an unchanged value stops there, otherwise the UI observers hear first and the onValueChanged
 * handlers run after them.
 */
#include "platform/ui/Toggle.h"

#include "platform/content/Registry.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Toggle::reflect(Reflector<Toggle>& r) {
  r.describe("An on/off widget; onValueChanged passes the new state as $value.");
  r.base<Selectable>()
      .field("isOn", &Toggle::isOn)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("setIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool value) {
  if (value == isOn) return;
  isOn = value;
  notifyUi(world(), [this](UiObserver& o) { o.toggleChanged(*this); });
  // Passing the parameter gives the handlers this call's state, even if an observer has set the
  // field again.
  onValueChanged.invoke(value);
}

void Toggle::activate(Vec2 /*screenPoint*/) { setIsOn(!isOn); }

}  // namespace platform

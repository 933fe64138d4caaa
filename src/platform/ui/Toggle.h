#pragma once
// A toggle. Setting `isOn` from code fires `onValueChanged` (with the new value) only
// when the value changes; a click flips it.

#include "platform/content/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Event onValueChanged;

  static void reflect(Reflector<Toggle>& r);

  void setIsOn(bool value);
  void setIsOnWithoutNotify(bool value) { isOn = value; }

 protected:
  void activate(Vec2 screenPoint) override;
};

}  // namespace platform

#pragma once
// Base of the widgets a touch can operate: buttons, toggles and sliders. What a touch
// does to one is reached only through UiSystem, which first checks that the widget
// can be touched at all (active, enabled, interactable, on an enabled canvas, not
// covered).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;

class Selectable : public Component {
 public:
  bool interactable = true;

  static void reflect(Reflector<Selectable>& r);

  void setInteractable(bool value) { interactable = value; }

 protected:
  friend class UiSystem;
  // A click that passed every check, at this screen point.
  virtual void activate(Vec2 screenPoint) = 0;
  // The pointer moved while it holds this widget (after the checks).
  virtual void drag(Vec2 /*screenPoint*/) {}
  // Whether releasing the pointer over the widget clicks it; a slider acts on press
  // and drag instead.
  virtual bool clicksOnRelease() const { return true; }
};

}  // namespace platform

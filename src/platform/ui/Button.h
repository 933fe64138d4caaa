/*
 * A selectable control that answers activation by invoking onClick, which reflection exposes as a
 * field.
 */
#pragma once

#include "platform/content/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  Event onClick;

  static void reflect(Reflector<Button>& r);

 protected:
  void activate(Vec2 screenPoint) override;
};

}  // namespace platform

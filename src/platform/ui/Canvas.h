#pragma once
// A screen-space overlay canvas: the widgets below it are drawn and touchable only
// while this component is enabled. Canvases draw in ascending `sortingOrder`; equal
// orders draw in hierarchy order. A nested canvas sorts its own widgets.

#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  static void reflect(Reflector<Canvas>& r);

  // The canvas a widget on `object` belongs to: the nearest one on it or above it.
  static Canvas* of(const GameObject& object);
};

}  // namespace platform

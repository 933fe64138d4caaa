#pragma once
// Alpha and touch settings for a whole subtree. Every enabled group on a widget's
// object or above it applies: the widget is interactable only if all of them are,
// and it receives (or blocks) touches only if all of them block raycasts.

#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void reflect(Reflector<CanvasGroup>& r);

  void setAlpha(float value);  // clamped to [0, 1]; NaN is ignored; observers hear of a change
};

}  // namespace platform

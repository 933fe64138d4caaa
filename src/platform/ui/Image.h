#pragma once
// An image widget: a sprite drawn in its UiRect, tinted by `color`, cut to
// `fillAmount` (0..1). With `raycastTarget` it catches touches, and so covers the
// widgets drawn below it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace platform {

template <class T>
class Reflector;
struct Sprite;

class Image : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;
  float fillAmount = 1.0f;
  bool raycastTarget = true;

  static void reflect(Reflector<Image>& r);

  void setSprite(std::shared_ptr<Sprite> value);  // observers hear of changes only
  // Observers hear of a change of colour.
  void setColor(const Color& value);
  void setAlpha(float alpha);  // the colour's alpha, clamped to [0, 1]
  void setFillAmount(float amount);  // clamped to [0, 1]; NaN is ignored
  // Sizes this object's UiRect to the sprite's native size. Without a sprite or a
  // UiRect the step is skipped and logged.
  void setNativeSize();
};

}  // namespace platform

#pragma once
// Widget geometry on a screen-space overlay canvas, in pixels with the origin at the
// bottom-left of the screen.
//
// `anchoredPosition` places this rect's pivot point relative to a reference point:
// the nearest ancestor carrying a UiRect gives its own pivot point; a Canvas (or no
// ancestor at all) gives the screen's bottom-left corner. A canvas always covers the
// whole screen, whatever UiRect its own object carries.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;

struct ScreenRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool empty() const { return !(size.x > 0.0f && size.y > 0.0f); }
  // Half-open, so two rects sharing an edge never both contain a point on it.
  bool contains(Vec2 p) const {
    return !empty() && p.x >= min.x && p.y >= min.y && p.x < min.x + size.x &&
           p.y < min.y + size.y;
  }
};

class UiRect : public Component {
 public:
  Vec2 size{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f};
  Vec2 pivot{0.5f, 0.5f};  // 0..1 within the rect; (0, 0) is the bottom-left corner

  static void reflect(Reflector<UiRect>& r);

  ScreenRect screenRect() const;
  Vec2 screenPosition() const;  // the pivot point on the screen
  void setSize(Vec2 pixels);    // negative parts are taken as 0
  void setScreenPosition(Vec2 screenPoint);  // moves the pivot there

  // The area an object's widgets occupy: its UiRect's, the whole screen for a canvas,
  // or an empty rect at its reference point when it has neither.
  static ScreenRect rectOf(const GameObject& object);
  // The point `anchoredPosition` is measured from, for a rect on `object`.
  static Vec2 referencePointOf(const GameObject& object);
};

}  // namespace platform

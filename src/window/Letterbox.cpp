/*
 * Fits a logical screen into a window at one common scale and converts points between the two,
 * flipping y because the two count it from opposite edges.
 */
#include "window/Letterbox.h"

#include <algorithm>

namespace window {

Letterbox fitLetterbox(Vec2 windowSize, Vec2 logicalSize) {
  Letterbox box;
  box.logical = logicalSize;
  if (!(windowSize.x > 0.0f && windowSize.y > 0.0f && logicalSize.x > 0.0f && logicalSize.y > 0.0f))
    return box;
  // The smaller ratio fits both ways: 1920x1080 in 1600x1200 takes 0.833, giving 1600x900 with
  // bars of 150.
  const float scale = std::min(windowSize.x / logicalSize.x, windowSize.y / logicalSize.y);
  box.size = logicalSize * scale;
  box.origin = (windowSize - box.size) * 0.5f;
  return box;
}

Vec2 Letterbox::toLogical(Vec2 windowPoint) const {
  const float s = scale();
  // An empty box cannot be divided by; (-1, -1) lies outside the logical screen.
  if (s <= 0.0f) return Vec2(-1.0f);
  const Vec2 local = (windowPoint - origin) / s;
  return Vec2(local.x, logical.y - local.y);
}

Vec2 Letterbox::toWindow(Vec2 logicalPoint) const {
  const float s = scale();
  return origin + Vec2(logicalPoint.x, logical.y - logicalPoint.y) * s;
}

bool Letterbox::containsWindowPoint(Vec2 windowPoint) const {
  return windowPoint.x >= origin.x && windowPoint.y >= origin.y && windowPoint.x < origin.x + size.x &&
         windowPoint.y < origin.y + size.y;
}

}  // namespace window

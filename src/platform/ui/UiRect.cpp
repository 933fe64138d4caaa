/*
 * Turns size, anchored position and pivot into rectangles on the screen. Positions are found by
 * recursion: screenPosition adds the rect's offset to referencePointOf, which asks the nearest
 * ancestor rect for its own screenPosition, until a canvas or the top of the hierarchy gives (0,
 * 0). Nothing is cached, so moving a parent shifts the rects below it at the next query.
 */
#include "platform/ui/UiRect.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"


namespace platform {

void UiRect::reflect(Reflector<UiRect>& r) {
  r.describe("A widget's rectangle: size, anchored position and pivot inside its canvas.");
  r.field("size", &UiRect::size)
      .field("anchoredPosition", &UiRect::anchoredPosition)
      .field("pivot", &UiRect::pivot)
      .rule("size is not negative", [](const UiRect& u, std::vector<RuleFinding>& out) {
        if (u.size.x < 0.0f || u.size.y < 0.0f)
          out.push_back({"size", "a rect size must not be negative"});
      });
}

Vec2 UiRect::referencePointOf(const GameObject& object) {
  for (const GameObject* p = object.parent(); p; p = p->parent()) {
    // The canvas is tested before the rect, so a UiRect on the canvas object itself does not shift
    // the widgets below it.
    if (p->getComponent<Canvas>()) return Vec2(0.0f);
    if (const auto* rect = p->getComponent<UiRect>()) return rect->screenPosition();
  }
  return Vec2(0.0f);
}

Vec2 UiRect::screenPosition() const { return referencePointOf(gameObject()) + anchoredPosition; }

ScreenRect UiRect::screenRect() const {
  if (gameObject().getComponent<Canvas>())
    return ScreenRect{Vec2(0.0f), gameObject().world().system<ScreenSystem>().size()};
  // A pivot point at (300, 200) with size (100, 40) and pivot (0.5, 0.5) puts the lower left
  // corner at (250, 180).
  return ScreenRect{screenPosition() - pivot * size, size};
}

void UiRect::setSize(Vec2 pixels) {
  // NaN fails both comparisons and becomes 0 too.
  size = Vec2(pixels.x > 0.0f ? pixels.x : 0.0f, pixels.y > 0.0f ? pixels.y : 0.0f);
}

void UiRect::setScreenPosition(Vec2 screenPoint) {
  // The inverse of screenPosition: with the reference point at (100, 50), a target of (130, 90)
  // stores (30, 40).
  anchoredPosition = screenPoint - referencePointOf(gameObject());
}

ScreenRect UiRect::rectOf(const GameObject& object) {
  if (object.getComponent<Canvas>())
    return ScreenRect{Vec2(0.0f), object.world().system<ScreenSystem>().size()};
  if (const auto* rect = object.getComponent<UiRect>()) return rect->screenRect();
  // The zero size makes contains() false for every point.
  return ScreenRect{referencePointOf(object), Vec2(0.0f)};
}

}  // namespace platform

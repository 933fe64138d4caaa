/*
 * Exposes the canvas's sorting order and finds the canvas that governs an object.
 */
#include "platform/ui/Canvas.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

namespace platform {

void Canvas::reflect(Reflector<Canvas>& r) {
  r.describe("The root of a layer of widgets; its sorting order puts it above or below other canvases.");
  r.field("sortingOrder", &Canvas::sortingOrder);
}

// Walks from the object itself up through its parents; null when none has a canvas.
Canvas* Canvas::of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace platform

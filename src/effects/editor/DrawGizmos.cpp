/*
 * Draws one sphere at the object's world position; Radius goes through unscaled by the object, and
 * the colour is set before the shape.
 */
#include "effects/editor/DrawGizmos.h"

#include "platform/core/Transform.h"

namespace game {

void DrawGizmos::reflect(platform::Reflector<DrawGizmos>& r) {
  r.describe("A marker for the level designer; nothing in the game.");
  r.field("Clr", &DrawGizmos::Clr).field("Radius", &DrawGizmos::Radius);
}

void DrawGizmos::drawGizmos(platform::Gizmos& gizmos) const {
  gizmos.setColor(Clr);
  gizmos.drawSphere(transform().position(), Radius);
}

}  // namespace game

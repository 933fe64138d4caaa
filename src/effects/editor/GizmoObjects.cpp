/*
 * Draws a forward ray and then the chosen shape, switching from world space to the object's own
 * space between the two.
 */
#include "effects/editor/GizmoObjects.h"

#include "platform/core/Transform.h"

namespace game {

void GizmoObjects::reflect(platform::Reflector<GizmoObjects>& r) {
  r.describe("Shapes drawn for the level designer; nothing in the game.");
  r.field("GColor", &GizmoObjects::GColor)
      .help("Drawn in a space scaled by the size, so a cube's edges are the size squared in world units")
      .field("GSize", &GizmoObjects::GSize)
      .field("shape", &GizmoObjects::shape);
}

void GizmoObjects::drawGizmos(platform::Gizmos& gizmos) const {
  const platform::Transform& t = transform();
  gizmos.setColor(GColor);
  // Drawn before the matrix is set, so its length stays 0.5 whatever GSize is.
  gizmos.drawRay(t.position(), t.forward() * 0.5f);
  gizmos.setMatrix(t.position(), t.rotation(), platform::Vec3(GSize));
  if (shape == Shape::Cube)
    gizmos.drawCube(platform::Vec3(0.0f), platform::Vec3(GSize));
  else if (shape == Shape::Sphare)
    gizmos.drawSphere(platform::Vec3(0.0f), GSize);
  // Without this, the scaled and turned space would still be set after this object's drawing ends.
  gizmos.resetMatrix();
}

}  // namespace game

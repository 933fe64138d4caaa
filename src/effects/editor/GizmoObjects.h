#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Gizmos.h"

namespace game {

HG_ENUM(Shape, Cube, Sphare);

// A solid cube or sphere on its object, turned with it, and a short ray along its
// forward direction, for the level designer; nothing in play.
class GizmoObjects : public platform::Behaviour, public platform::GizmoSource {
 public:
  using Shape = game::Shape;

  platform::Color GColor;
  float GSize = 1.0f;
  Shape shape = Shape::Cube;

  void drawGizmos(platform::Gizmos& gizmos) const override;
  static void reflect(platform::Reflector<GizmoObjects>& r);
};

}  // namespace game

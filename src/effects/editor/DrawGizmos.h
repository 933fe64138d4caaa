#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Gizmos.h"

namespace game {

// A solid sphere marking its object's place for the level designer; nothing in play.
class DrawGizmos : public platform::Behaviour, public platform::GizmoSource {
 public:
  platform::Color Clr;
  float Radius = 0.0f;

  void drawGizmos(platform::Gizmos& gizmos) const override;
  static void reflect(platform::Reflector<DrawGizmos>& r);
};

}  // namespace game

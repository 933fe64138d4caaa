#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Turns its object about its own axes every frame, by these degrees per frame.
class csRotate : public platform::Behaviour {
 public:
  float XRotateSpeed = 0.0f;
  float YRotateSpeed = 0.0f;
  float ZRotateSpeed = 0.0f;

  void onUpdate() override;
  static void reflect(platform::Reflector<csRotate>& r);
};

}  // namespace game

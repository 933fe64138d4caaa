#pragma once
// A chase camera: it trails `distance` behind its target and `height` above it, easing
// its height and its heading (the short way round) toward the target's, and looks at the
// target, after everything else has moved in the frame.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

class SmoothFollowCamera : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> target;
  float distance = 15.0f;
  float height = 5.0f;
  float heightDamping = 3.0f;
  float rotationDamping = 3.0f;

  void onLateUpdate() override;

  static void reflect(platform::Reflector<SmoothFollowCamera>& r);
};

}  // namespace game

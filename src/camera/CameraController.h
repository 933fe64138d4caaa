#pragma once
// The gameplay follow camera: it heads for a fixed offset from its target, in the
// target's own frame (x right, y up, z forward) or along the world axes, and looks at a
// point near the target, in every physics step.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

namespace game {

class CameraController : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> target;
  platform::Vec3 lookAtOffset{0.0f};
  platform::Vec3 followPosition{0.0f, 2.0f, -5.0f};  // 2 up and 5 behind
  bool useRotation = true;
  bool tiltWithSlopes = false;
  float followSpeed = 5.0f;  // approach rate, per second
  platform::Vec3 goalPos{0.0f};
  platform::Vec3 finalLookPos{0.0f};
  platform::Ref<platform::Camera> _camera;
  platform::Quat goalRot{1.0f, 0.0f, 0.0f, 0.0f};  // computed; content cannot write a rotation
  static inline platform::Ref<CameraController> Static;  // the one that started last

  void onStart() override;
  void onFixedUpdate() override;

  // Snaps to the follow position in the target frame, with no rotation.
  void SetMiningPosition();

  // target position + forward x z + up x y + right x x.
  static platform::Vec3 inFrame(const platform::Transform& frame, const platform::Vec3& offset);

  static void reflect(platform::Reflector<CameraController>& r);
};

}  // namespace game

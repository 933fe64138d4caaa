/*
 * Moves and turns the camera toward its target in every physics step. The step first works out
 * goalPos and finalLookPos, then eases the position toward the goal, and only then turns, because
 * the view direction is measured from the place the camera has just reached. onStart and
 * SetMiningPosition skip the easing and jump straight to the goal. With no target, none of these
 * paths moves the camera.
 */
#include "camera/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Vec3;

void CameraController::reflect(platform::Reflector<CameraController>& r) {
  r.describe("The gameplay follow camera: it keeps followPosition from its target in the target's own frame and looks at it.")
      .instance(&CameraController::Static)
      .field("target", &CameraController::target)
      .field("lookAtOffset", &CameraController::lookAtOffset)
      .field("followPosition", &CameraController::followPosition)
      .field("useRotation", &CameraController::useRotation)
      .field("tiltWithSlopes", &CameraController::tiltWithSlopes)
      .field("followSpeed", &CameraController::followSpeed)
      .field("goalPos", &CameraController::goalPos)
      .field("finalLookPos", &CameraController::finalLookPos)
      .field("_camera", &CameraController::_camera)
      .op("SetMiningPosition", &CameraController::SetMiningPosition);
}

Vec3 CameraController::inFrame(const platform::Transform& frame, const Vec3& offset) {
  // With the default offset (0, 2, -5), a level target at the origin facing +z puts the point at
  // (0, 2, -5); turned to face +x, it puts it at (-5, 2, 0).
  return frame.position() + frame.forward() * offset.z + frame.up() * offset.y + frame.right() * offset.x;
}

void CameraController::onStart() {
  Static = platform::Ref<CameraController>(this);
  _camera = platform::Ref<platform::Camera>(gameObject().getComponent<platform::Camera>());
  // Starting on the goal spares the view a glide from wherever the scene placed the camera.
  if (platform::GameObject* t = target.get()) transform().setPosition(inFrame(t->transform(), followPosition));
}

void CameraController::SetMiningPosition() {
  platform::GameObject* t = target.get();
  if (!t) return;
  transform().setPosition(inFrame(t->transform(), followPosition));
  transform().setEulerAngles(Vec3(0.0f));
}

void CameraController::onFixedUpdate() {
  // The target may be swapped out (the horse with the cart stands in for the horse);
  // with none the camera holds where it is.
  platform::GameObject* t = target.get();
  if (!t) return;
  const platform::Transform& frame = t->transform();
  if (useRotation) {
    goalPos = inFrame(frame, followPosition);
    finalLookPos = inFrame(frame, lookAtOffset);
  } else {
    // The offset follows the world axes here, so a turning target does not swing the camera round
    // with it.
    goalPos = frame.position() + followPosition;
    finalLookPos = frame.position() + lookAtOffset;
  }
  const float step = world().time().fixedDeltaTime;
  // A share of the remaining gap, not a constant speed: at followSpeed 5 and a step of 0.02 s it
  // covers a tenth, so the approach slows near the goal.
  transform().setPosition(platform::math::lerp(transform().position(), goalPos, followSpeed * step));
  if (tiltWithSlopes) {
    // Passing the target's up axis makes the view lean with the ground the target stands on.
    goalRot = platform::math::lookRotation(finalLookPos - transform().position(), frame.up());
    // A fixed share per step, not scaled by the step's length.
    transform().setRotation(platform::math::slerp(transform().rotation(), goalRot, followSpeed * 0.05f));
  } else {
    transform().lookAt(finalLookPos);
  }
}

}  // namespace game

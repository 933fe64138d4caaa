/*
 * Places the camera anew each frame from the target's position and an eased heading and height.
 * The camera's own transform carries both values from one frame to the next, so anything else that
 * moves or turns it also shifts where the easing resumes.
 */
#include "camera/SmoothFollowCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

void SmoothFollowCamera::reflect(platform::Reflector<SmoothFollowCamera>& r) {
  r.describe("A chase camera trailing distance behind and height above its target, easing its heading the short way.")
      .field("target", &SmoothFollowCamera::target)
      .field("distance", &SmoothFollowCamera::distance)
      .field("height", &SmoothFollowCamera::height)
      .field("heightDamping", &SmoothFollowCamera::heightDamping)
      .field("rotationDamping", &SmoothFollowCamera::rotationDamping);
}

void SmoothFollowCamera::onLateUpdate() {
  platform::GameObject* t = target.get();
  if (!t) return;
  const platform::Transform& followed = t->transform();
  const float dt = deltaTime();
  // From 350 to 10 degrees the way is 20, not 340: at damping 3 and 0.02 s it moves 6 percent, to
  // 351.2.
  const float heading =
      math::lerpAngle(transform().eulerAngles().y, followed.eulerAngles().y, rotationDamping * dt);
  const float y = math::lerp(transform().position().y, followed.position().y + height, heightDamping * dt);
  // Only the heading enters the rotation, so a target's pitch or roll does not tilt the trailing
  // offset.
  Vec3 position = followed.position() - math::euler(0.0f, heading, 0.0f) * math::kForward * distance;
  position.y = y;
  transform().setPosition(position);
  transform().lookAt(followed.position());
}

}  // namespace game

/*
 * Eases the object's rotation toward the direction of its target each frame and holds it when
 * there is none.
 */
#include "camera/SmoothLookAt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

void SmoothLookAt::reflect(platform::Reflector<SmoothLookAt>& r) {
  r.describe("Turns its object smoothly toward a target.")
      .field("Distance", &SmoothLookAt::Distance)
      .field("target", &SmoothLookAt::target);
}

void SmoothLookAt::onUpdate() {
  platform::GameObject* t = target.get();
  if (!t) return;
  const platform::Quat look = platform::math::lookRotation(t->transform().position() - transform().position());
  // At 0.02 s a frame this covers a fifth of the remaining turn, so it slows as it closes in.
  transform().setRotation(platform::math::slerp(transform().rotation(), look, deltaTime() * kTurnRate));
}

}  // namespace game

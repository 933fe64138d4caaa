/*
 * Stateless steps for wandering creatures; the timer and the move direction belong to the caller,
 * which passes them in by reference.
 */
#include "creatures/WanderCore.h"

#include "platform/core/Random.h"
#include "platform/physics/CharacterController.h"

namespace game::wander {

bool thinkDue(float& timethink, float dt) {
  // The timer is not restarted here, so until the caller sets a new value each call reports a
  // decision due.
  if (timethink <= 0.0f) return true;
  timethink -= dt;
  return false;
}

float jittered(platform::Random& random, float lo, float hi, int jitterLo, int jitterHi) {
  const float base = random.range(lo, hi);
  return base + static_cast<float>(random.range(jitterLo, jitterHi));
}

void steer(platform::Vec3& moveDirection, const platform::Vec3& direction, float dt, float slip) {
  // With dt 0.02 and slip 5, a tenth of the gap closes; the clamp stops a long frame from
  // overshooting.
  moveDirection += (direction - moveDirection) * platform::math::clamp01(dt * slip);
}

void move(platform::CharacterController* controller, const platform::Vec3& moveDirection, float speed,
          float dt) {
  if (controller) controller->move(moveDirection * speed * dt);
}

}  // namespace game::wander

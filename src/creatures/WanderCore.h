#pragma once
// The steps the ground wander (Enemy) and the flying wander (DroneAI) share: the think
// timer, a coordinate drawn from a range plus a whole-number jitter, the smoothed move
// direction, and the move on the character controller.

#include "platform/core/Math.h"

namespace platform {
class CharacterController;
class Random;
}  // namespace platform

namespace game::wander {

// Counts the think timer down by dt; true, leaving it untouched, when it has run out
// and a decision is due.
bool thinkDue(float& timethink, float dt);

// A random float in [lo, hi] plus a random whole number in [jitterLo, jitterHi), drawn
// in that order.
float jittered(platform::Random& random, float lo, float hi, int jitterLo, int jitterHi);

// Closes the move direction's gap to `direction` by dt x slip, at most all of it.
void steer(platform::Vec3& moveDirection, const platform::Vec3& direction, float dt, float slip);

// Moves the controller by moveDirection x speed x dt. Without a controller nothing moves.
void move(platform::CharacterController* controller, const platform::Vec3& moveDirection, float speed,
          float dt);

}  // namespace game::wander

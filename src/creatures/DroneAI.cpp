/*
 * Flies a drone by alternating decisions and movement. decide draws a target point, a think time
 * and a state; onUpdate calls it when the think time is due, shapes moveDirection by the state and
 * hands it to the character controller. A contact calls the same decide early.
 */
#include "creatures/DroneAI.h"

#include "creatures/WanderCore.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"

namespace game {

namespace math = platform::math;

void DroneAI::reflect(platform::Reflector<DroneAI>& r) {
  r.describe("A drone that glides or hovers to random points inside its box of space.");
  r.field("Slip", &DroneAI::Slip)
      .field("moveDirection", &DroneAI::moveDirection)
      .field("AnimationObject", &DroneAI::AnimationObject)
      .field("Speed", &DroneAI::Speed)
      .field("AiDelayMax", &DroneAI::AiDelayMax)
      .field("AiDelayMin", &DroneAI::AiDelayMin)
      .field("targetPosition", &DroneAI::targetPosition)
      .field("RunPose", &DroneAI::RunPose)
      .field("IdlePose", &DroneAI::IdlePose)
      .field("minPositionX", &DroneAI::minPositionX)
      .field("maxPostionX", &DroneAI::maxPostionX)
      .field("minPositionY", &DroneAI::minPositionY)
      .field("maxPostionY", &DroneAI::maxPostionY)
      .field("minPositionZ", &DroneAI::minPositionZ)
      .field("maxPositionZ", &DroneAI::maxPositionZ)
      .field("state", &DroneAI::state)
      .field("timethink", &DroneAI::timethink)
      .field("characterController", &DroneAI::characterController)
      .mapArea([](const DroneAI& d, std::vector<platform::MapArea>& out) {
        // The limits are plotted as they stand, without adding the drone's position: they are
        // world coordinates, so moving the drone in the scene does not move its box.
        out.push_back({"flies", {d.minPositionX, d.minPositionY, d.minPositionZ},
                       {d.maxPostionX, d.maxPostionY, d.maxPositionZ}});
      });
}

void DroneAI::onStart() {
  characterController =
      platform::Ref<platform::CharacterController>(gameObject().getComponent<platform::CharacterController>());
}

void DroneAI::decide() {
  platform::Random& rng = random();
  const float x = wander::jittered(rng, minPositionX, maxPostionX, 2, 5);
  const float y = wander::jittered(rng, minPositionY, maxPostionY, 1, 4);
  const float z = wander::jittered(rng, minPositionZ, maxPositionZ, 2, 5);
  targetPosition = platform::Vec3(x, y, z);
  // The delay is redrawn with each decision, so a contact also restarts the wait: the new course
  // gets its full time.
  timethink = rng.range(AiDelayMin, AiDelayMax);
  state = rng.range(0, 2);
}

void DroneAI::onUpdate() {
  const float dt = deltaTime();
  if (wander::thinkDue(timethink, dt)) decide();
  switch (state) {
    case kGlide:
      // Normalizing leaves only the direction, so distance to the target does not affect the pace;
      // Speed sets that in the move below.
      wander::steer(moveDirection, math::normalize(targetPosition - transform().position()), dt, Slip);
      break;
    // Zeroed outright instead of steered, so a drone that switches to hovering drops its glide
    // direction within the same frame.
    case kHover: moveDirection = platform::Vec3(0.0f); break;
    default: break;
  }
  wander::move(characterController.get(), moveDirection, Speed, dt);
}

// Without this a blocked drone would keep pressing toward the old point until its think time ran
// out.
void DroneAI::onContactBegin(const platform::Contact& /*contact*/) { decide(); }

}  // namespace game

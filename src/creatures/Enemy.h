#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

#include <string>

namespace platform {
class Animation;
class AudioSource;
class CharacterController;
}  // namespace platform

namespace game {

// A ground creature wandering a rectangle around where it started: after each think
// time (and after every contact) it draws a target and walks, runs or idles toward it
// on its character controller, under a gravity of its own.
class Enemy : public platform::Behaviour {
 public:
  static constexpr float kGravity = -90.0f;
  // Walk, idle and run; any other value leaves the motion as it is.
  static constexpr int kWalk = 0;
  static constexpr int kIdle = 1;
  static constexpr int kRun = 2;

  float GravityMult = 1.0f;
  float Slip = 1.0f;
  platform::Ref<platform::Animation> AnimationObject;
  float Speed = 3.0f;
  float walkSpeed = 3.0f;
  float RunSpeed = 3.0f;
  float PatolDistance = 200.0f;
  float AiDelayMax = 10.0f;
  float AiDelayMin = 1.0f;
  platform::Vec3 targetPosition{0.0f};
  std::string Idle = "Idle";
  std::string Walk = "Walk";
  std::string Run = "Run";
  float minPositionX = 200.0f;
  float maxPostionX = 200.0f;
  float minPositionZ = 200.0f;
  float maxPositionZ = 200.0f;
  int state = kWalk;
  float fallvelocity = 0.0f;
  platform::Vec3 moveDirection{0.0f};
  float timethink = 0.0f;
  platform::Ref<platform::CharacterController> characterController;
  platform::Ref<platform::AudioSource> sound;
  float timeSpent = 0.0f;
  platform::Vec3 startPosition{0.0f};
  float targetX = 0.0f;
  float targetZ = 0.0f;
  platform::Vec3 direction{0.0f};
  float DistanceToGround = 0.1f;
  bool isGrounded = false;

  void onStart() override;
  void onUpdate() override;
  void onContactBegin(const platform::Contact& contact) override;

  bool GroundChecking();

  static void reflect(platform::Reflector<Enemy>& r);

 private:
  void think();
  void turnTowardTarget(float dt);
  void moveByState(float dt);
  platform::Sequence ambientSound();
};

}  // namespace game

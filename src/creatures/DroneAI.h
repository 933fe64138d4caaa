#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace platform {
class Animation;
class CharacterController;
}  // namespace platform

namespace game {

// A flyer wandering a box of world space: after each think time (and after every
// contact) it draws a point in the box and glides toward it or hovers, on a character
// controller without gravity, never turning to face its course.
class DroneAI : public platform::Behaviour {
 public:
  static constexpr int kGlide = 0;
  static constexpr int kHover = 1;

  float Slip = 10.0f;
  platform::Vec3 moveDirection{0.0f};
  platform::Ref<platform::Animation> AnimationObject;
  float Speed = 3.0f;
  float AiDelayMax = 10.0f;
  float AiDelayMin = 1.0f;
  platform::Vec3 targetPosition{0.0f};
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  float minPositionX = 200.0f;
  float maxPostionX = 200.0f;
  float minPositionY = 30.0f;
  float maxPostionY = 100.0f;
  float minPositionZ = 200.0f;
  float maxPositionZ = 200.0f;
  int state = kGlide;
  float timethink = 0.0f;
  platform::Ref<platform::CharacterController> characterController;

  void onStart() override;
  void onUpdate() override;
  void onContactBegin(const platform::Contact& contact) override;

  static void reflect(platform::Reflector<DroneAI>& r);

 private:
  void decide();
};

}  // namespace game

/*
 * Holds both the settings and the running state of the motion, so the timers, direction flags and
 * sign of floatSpeed change during play.
 */
#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

// Spins, bobs and breathes its object in each physics step while isAnimated.
class AnimationScript : public platform::Behaviour {
 public:
  // Master switch: while it is false the timers stand still too, so motion resumes where it left
  // off.
  bool isAnimated = false;
  bool isRotating = false;
  bool isFloating = false;
  bool isScaling = false;
  platform::Vec3 rotationAngle{0.0f};
  float rotationSpeed = 0.0f;
  float floatSpeed = 0.0f;
  bool goingUp = true;
  float floatRate = 0.0f;
  float floatTimer = 0.0f;
  platform::Vec3 startScale{1.0f};
  platform::Vec3 endScale{1.0f};
  bool scalingUp = true;
  float scaleSpeed = 0.0f;
  float scaleRate = 0.0f;
  float scaleTimer = 0.0f;

  void onFixedUpdate() override;
  static void reflect(platform::Reflector<AnimationScript>& r);
};

}  // namespace game

/*
 * Each physics step applies up to three independent motions to the object's transform, each behind
 * its own switch. Floating and scaling each count up a timer; when it reaches its rate, it returns
 * to zero and the direction reverses for the steps that follow.
 */
#include "effects/motion/AnimationScript.h"

#include "platform/core/Transform.h"

namespace game {

void AnimationScript::reflect(platform::Reflector<AnimationScript>& r) {
  r.describe("Spins, bobs or breathes its object.");
  r.field("isAnimated", &AnimationScript::isAnimated)
      .field("isRotating", &AnimationScript::isRotating)
      .field("isFloating", &AnimationScript::isFloating)
      .field("isScaling", &AnimationScript::isScaling)
      .separator("Rotation")
      .help("Degrees per second about the object's own axes, times rotationSpeed")
      .field("rotationAngle", &AnimationScript::rotationAngle)
      .field("rotationSpeed", &AnimationScript::rotationSpeed)
      .separator("Floating")
      .help("Distance per physics step along the object's up axis; flips every floatRate seconds")
      .field("floatSpeed", &AnimationScript::floatSpeed)
      .field("goingUp", &AnimationScript::goingUp)
      .field("floatRate", &AnimationScript::floatRate)
      .field("floatTimer", &AnimationScript::floatTimer)
      .separator("Scaling")
      .field("startScale", &AnimationScript::startScale)
      .field("endScale", &AnimationScript::endScale)
      .field("scalingUp", &AnimationScript::scalingUp)
      .field("scaleSpeed", &AnimationScript::scaleSpeed)
      .field("scaleRate", &AnimationScript::scaleRate)
      .field("scaleTimer", &AnimationScript::scaleTimer);
}

void AnimationScript::onFixedUpdate() {
  if (!isAnimated) return;
  const float dt = deltaTime();
  platform::Transform& t = transform();
  if (isRotating) t.rotate(rotationAngle * rotationSpeed * dt);
  if (isFloating) {
    floatTimer += dt;
    // The step is not multiplied by dt, so speed follows the physics rate: 0.01 at 50 steps per
    // second is 0.5 in a second.
    t.translate(platform::Vec3(0.0f, floatSpeed, 0.0f));
    if (floatTimer >= floatRate) {
      goingUp = !goingUp;
      floatTimer = 0.0f;
      // The sign of floatSpeed carries the direction; goingUp is only flipped alongside it.
      floatSpeed = -floatSpeed;
    }
  }
  if (isScaling) {
    scaleTimer += dt;
    const platform::Vec3 target = scalingUp ? endScale : startScale;
    // Closes a share of the remaining gap, so the change slows near the target: scaleSpeed 2 and
    // dt 0.02 give 4% per step. The clamp prevents overshooting.
    t.setLocalScale(t.localScale() + (target - t.localScale()) * platform::math::clamp01(scaleSpeed * dt));
    if (scaleTimer >= scaleRate) {
      scaleTimer = 0.0f;
      scalingUp = !scalingUp;
    }
  }
}

}  // namespace game

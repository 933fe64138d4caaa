/*
 * Starts and stops an endless horizontal stretch of the object through the shared tween system. No
 * handle to the tween is kept.
 */
#include "effects/motion/Tween_Position.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace game {

void Tween_Position::reflect(platform::Reflector<Tween_Position>& r) {
  r.describe("Moves its object back and forth between two positions (StartTweening, StopTweening).");
  r.op("StartTweening", &Tween_Position::StartTweening).op("StopTweening", &Tween_Position::StopTweening);
}

void Tween_Position::StartTweening() {
  world().system<platform::TweenSystem>()
      .scale(gameObject(), platform::Vec3(1.25f, 1.0f, 1.0f), 1.0f)
      .setEase(platform::Ease::InElastic)
      .setLoops(-1, platform::LoopType::Restart);
}

// The kill names the object, not one particular tween, so it can also end tweens that other code
// started on this object.
void Tween_Position::StopTweening() { world().system<platform::TweenSystem>().kill(&gameObject()); }

}  // namespace game

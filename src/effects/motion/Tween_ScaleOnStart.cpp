/*
 * A trigger pass by the player starts a timed sequence, and IsPlaying blocks further passes until
 * that sequence has run out. A pass at second 0 hides Punk at second 3 and allows a new show at
 * second 13.
 */
#include "effects/motion/Tween_ScaleOnStart.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void Tween_ScaleOnStart::reflect(platform::Reflector<Tween_ScaleOnStart>& r) {
  r.describe("Shows its Punk for 3 s when the Player passes its trigger.");
  r.field("IsPlaying", &Tween_ScaleOnStart::IsPlaying).help("Shown for 3 s").field("Punk", &Tween_ScaleOnStart::Punk);
}

void Tween_ScaleOnStart::onTriggerEnter(platform::Collider& other) {
  if (other.gameObject().compareTag("Player") && !IsPlaying) running_ = startSequence(show());
}

platform::Sequence Tween_ScaleOnStart::show() {
  if (IsPlaying) co_return;
  platform::setActive(Punk, true);
  IsPlaying = true;
  co_await platform::wait(3.0f);
  platform::setActive(Punk, false);
  co_await platform::wait(10.0f);
  IsPlaying = false;
}

void Tween_ScaleOnStart::onDisable() {
  // A show cut short would leave IsPlaying set for good: the next pass could never play.
  if (!IsPlaying) return;
  // Stopped before the flag is cleared, so that an old wait cannot hide Punk during a later show.
  stopSequence(running_);
  platform::setActive(Punk, false);
  IsPlaying = false;
}

}  // namespace game

#include "tutorials/TutorialOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"

namespace game {

void TutorialOverlay::reflect(platform::Reflector<TutorialOverlay>& r) {
  r.field("Tutorial", &TutorialOverlay::Tutorial);
}

void TutorialOverlay::onStart() {
  const int shown = prefs().getInt(key_);
  if (shown == 0) {
    platform::setActive(Tutorial, true);
    startSequence(ShowForAWhile());
  } else if (shown == 1) {
    platform::setActive(Tutorial, false);
  }
}

platform::Sequence TutorialOverlay::ShowForAWhile() {
  co_await platform::wait(10.0f);
  prefs().setInt(key_, 1);
  platform::setActive(Tutorial, false);
}

}  // namespace game

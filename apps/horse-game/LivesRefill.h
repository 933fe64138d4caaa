#pragma once
// The built-in player's way with the equestrian lives: once a penalty has cost a life it
// takes the lives' own video offer and answers Yes, then waits for the video to pay out.
// A no-video notice it dismisses; a video that never pays (closed early leaves the game
// frozen) it gets past with Pause and Resume. Either way it rides on with the lives it
// has until the next attempt.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class World;
}

namespace app {

class LivesRefill {
 public:
  // One look at the lives' prompt; true when it clicked something.
  bool update(platform::World& world);

  int refillsAsked() const { return asked_; }

  static constexpr double kVideoPatience = 20.0;  // real seconds

 private:
  platform::Ref<platform::Component> lives_;  // the stock this attempt's tries belong to
  bool gaveUp_ = false;
  double waitingSince_ = -1.0;  // real time of the Yes; below 0 when no video is awaited
  int asked_ = 0;
};

}  // namespace app

#pragma once
// The scripted player on the screens a won level opens: it claims the reward with a
// video when the sweeping pointer stands on the best zone of the multiplier bar (or as
// the bar stands, once a full sweep has gone by without it), and answers the rating
// popup with Not now.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class World;
}

namespace app {

class RewardScreens {
 public:
  // One frame, before the world steps. True while the reward or the rating popup needs
  // the player, so nothing else on the dialog should be pressed.
  bool update(platform::World& world);

  double patience = 2.5;  // game seconds to wait for the best zone

 private:
  platform::Ref<platform::Component> popup_;  // the reward popup being aimed at
  double since_ = 0.0;
};

}  // namespace app

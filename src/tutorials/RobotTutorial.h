#pragma once

#include "tutorials/TutorialOverlay.h"

namespace game {

// The second hint overlay, remembered under "RoboTutorial".
class RobotTutorial : public TutorialOverlay {
 public:
  RobotTutorial() : TutorialOverlay("RoboTutorial") {}
  static void reflect(platform::Reflector<RobotTutorial>& r) {
    r.describe("The second hint overlay, shown for ten seconds on the first starts.");
    r.base<TutorialOverlay>();
  }
};

}  // namespace game

#pragma once

#include "tutorials/TutorialOverlay.h"

namespace game {

// The second hint overlay, remembered under "RoboTutorial".
class RobotTutorial : public TutorialOverlay {
 public:
  RobotTutorial() : TutorialOverlay("RoboTutorial") {}
  static void reflect(platform::Reflector<RobotTutorial>& r) { r.base<TutorialOverlay>(); }
};

}  // namespace game

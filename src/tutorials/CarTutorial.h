#pragma once

#include "tutorials/TutorialOverlay.h"

namespace game {

// The riding hint overlay, remembered under "CarTutorial".
class CarTutorial : public TutorialOverlay {
 public:
  CarTutorial() : TutorialOverlay("CarTutorial") {}
  static void reflect(platform::Reflector<CarTutorial>& r) {
    r.describe("The riding hint overlay, shown for ten seconds on the first starts.");
    r.base<TutorialOverlay>();
  }
};

}  // namespace game

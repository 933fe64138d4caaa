#pragma once

#include "tutorials/TutorialOverlay.h"

namespace game {

// The riding hint overlay, remembered under "CarTutorial".
class CarTutorial : public TutorialOverlay {
 public:
  CarTutorial() : TutorialOverlay("CarTutorial") {}
  static void reflect(platform::Reflector<CarTutorial>& r) { r.base<TutorialOverlay>(); }
};

}  // namespace game

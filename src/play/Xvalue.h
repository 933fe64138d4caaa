#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// One zone of the reward popup's multiplier bar.
class Xvalue : public platform::Behaviour {
 public:
  int multiplier = 0;

  static void reflect(platform::Reflector<Xvalue>& r) {
    r.describe("One zone of the reward popup's multiplier bar, with its multiplier.");
    r.field("multiplier", &Xvalue::multiplier);
  }
};

}  // namespace game

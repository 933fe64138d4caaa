#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Marks an environment's root in the scene; it does nothing.
class AutoEnvironment : public platform::Behaviour {
 public:
  static void reflect(platform::Reflector<AutoEnvironment>& r) { r.describe("Marks an environment's root in the scene; it does nothing."); }
};

}  // namespace game

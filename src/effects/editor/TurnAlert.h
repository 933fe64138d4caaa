#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Holds the object that carries a turn warning; it does nothing itself.
class TurnAlert : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> TurnCarrier;

  static void reflect(platform::Reflector<TurnAlert>& r) {
    r.describe("Marks where the carrier turns, for the level designer.");
    r.field("TurnCarrier", &TurnAlert::TurnCarrier);
  }
};

}  // namespace game

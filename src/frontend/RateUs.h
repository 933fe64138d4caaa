#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Asks the player to rate the app after won levels until they have gone to the store.
class RateUs : public platform::Behaviour {
 public:
  static inline platform::Ref<RateUs> instance;
  static inline int RateUsCount = 0;  // for the run of the app
  platform::Ref<platform::GameObject> RateUsPopup;

  void CheckForRateUs();
  void GoToStoreLink();
  void NotNow();

  static void reflect(platform::Reflector<RateUs>& r);
};

}  // namespace game

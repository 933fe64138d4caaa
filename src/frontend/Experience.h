#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// The consent notice: shown once while the app runs, and never again once "Consent"
// says it has been shown (the advert manager clears that when gathering consent fails).
class Experience : public platform::Behaviour {
 public:
  static inline bool IsOnce = false;  // for the run of the app
  platform::Ref<platform::GameObject> panel;

  void onStart() override;
  void experience();
  void I_Agree();
  void Not_Agree();
  void LearnHow();

  static void reflect(platform::Reflector<Experience>& r);
};

}  // namespace game

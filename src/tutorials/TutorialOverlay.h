#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace game {

// A hint overlay shown for ten seconds the first time its scene starts; its persisted
// key (0 not yet shown, 1 shown) is written once the ten seconds have passed, so leaving
// the scene sooner shows it again next time.
class TutorialOverlay : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Tutorial;

  void onStart() override;

  // The overlay field, for the registration of each kind.
  static void reflect(platform::Reflector<TutorialOverlay>& r);

 protected:
  explicit TutorialOverlay(const char* key) : key_(key) {}

 private:
  platform::Sequence ShowForAWhile();

  const char* key_;
};

}  // namespace game

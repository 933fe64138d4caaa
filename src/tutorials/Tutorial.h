#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Where a scene's tutorial prompts are, for content that points at them; no behaviour.
class Tutorial : public platform::Behaviour {
 public:
  static inline platform::Ref<Tutorial> instance;
  platform::Ref<platform::GameObject> tapToRace;
  platform::Ref<platform::GameObject> ReleaseToStop;
  platform::Ref<platform::GameObject> HereYouGo;

  static void reflect(platform::Reflector<Tutorial>& r) {
    r.describe("Names a scene's tutorial prompts for content that points at them; no behaviour.");
    r.instance(&Tutorial::instance)
        .field("tapToRace", &Tutorial::tapToRace)
        .field("ReleaseToStop", &Tutorial::ReleaseToStop)
        .field("HereYouGo", &Tutorial::HereYouGo);
  }
};

}  // namespace game

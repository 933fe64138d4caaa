#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class AudioSource;
}

namespace game {

// Plays `abc` once, 2 seconds of game time after the object starts.
class DemoSound : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> abc;

  void onStart() override;

  static void reflect(platform::Reflector<DemoSound>& r);

 private:
  platform::Sequence PlayLater();
};

}  // namespace game

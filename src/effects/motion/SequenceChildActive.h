#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

// Every time its object becomes active, its children pop in from nothing one after
// another, 0.1 s apart, each growing to EndScale over 0.25 s with its own plank sound.
// Switched off, they are back at nothing.
class SequenceChildActive : public platform::Behaviour {
 public:
  int MaxCount = 0;
  int CurrentCount = 0;
  platform::Vec3 EndScale{1.0f};
  platform::Ref<platform::AudioSource> PlankSound;

  void onEnable() override;
  void onDisable() override;
  void OnScale();
  static void reflect(platform::Reflector<SequenceChildActive>& r);

 private:
  void reset();
};

}  // namespace game

#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/render/ParticleSystem.h"

namespace game {

// One fright effect: its particles and its sound.
struct FX_Class {
  static constexpr const char* kRecordName = "FX_Class";
  platform::Ref<platform::ParticleSystem> FX;
  platform::Ref<platform::AudioSource> audioSource;

  static void reflect(platform::Reflector<FX_Class>& r) {
    r.field("FX", &FX_Class::FX).field("audioSource", &FX_Class::audioSource);
  }
};

}  // namespace game

/*
 * Finds the holder's mixer through the world's AudioSystem on first request and caches the
 * pointer; onCreate merely triggers that lookup.
 */
#include "platform/audio/AudioMixerHolder.h"

#include "platform/audio/AudioSystem.h"
#include "platform/content/Registry.h"
#include "platform/core/World.h"

namespace platform {

void AudioMixerHolder::reflect(Reflector<AudioMixerHolder>& r) {
  r.describe("Puts a named audio mixer and its exposed parameters in the scene, for the volume settings.");
  r.field("mixerName", &AudioMixerHolder::mixerName)
      .field("exposedParameters", &AudioMixerHolder::exposedParameters);
}

void AudioMixerHolder::onCreate() { mixer(); }

AudioMixer& AudioMixerHolder::mixer() {
  if (!mixer_) {
    const std::string& n = mixerName.empty() ? name() : mixerName;
    // Both fields are read only here, so later edits to them do not reach the cached mixer.
    mixer_ = &world().system<AudioSystem>().defineMixer(n, exposedParameters);
  }
  return *mixer_;
}

}  // namespace platform

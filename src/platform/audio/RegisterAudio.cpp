/*
 * Adds the two audio components, AudioSource and AudioMixerHolder, to a registry, each under its
 * class name.
 */
#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioMixerHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"

namespace platform {

void register_audio(Registry& registry) {
  registry.add<AudioSource>("AudioSource");
  registry.add<AudioMixerHolder>("AudioMixerHolder");
}

}  // namespace platform

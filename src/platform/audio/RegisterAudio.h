#pragma once

namespace platform {

class Registry;

// AudioSource, AudioMixerHolder.
void register_audio(Registry& registry);

}  // namespace platform

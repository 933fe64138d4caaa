#pragma once
// Puts a mixer in a scene: scene content names it and lists its exposed parameters, and
// game fields reference this component to reach it. Holders in several scenes that give
// the same name share one mixer (see AudioMixer.h); the first definition sets the values.

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;

class AudioMixerHolder : public Component {
 public:
  std::string mixerName;
  std::vector<MixerParameter> exposedParameters;

  static void reflect(Reflector<AudioMixerHolder>& r);

  void onCreate() override;

  // Defined on first use, so a caller running before this holder's own hooks still
  // finds the mixer. An empty name is taken as the object's name.
  AudioMixer& mixer();
  bool setFloat(std::string_view parameter, float value) {
    return mixer().setFloat(parameter, value);
  }
  std::optional<float> getFloat(std::string_view parameter) { return mixer().getFloat(parameter); }

 private:
  AudioMixer* mixer_ = nullptr;  // owned by the world's AudioSystem, which outlives us
};

}  // namespace platform

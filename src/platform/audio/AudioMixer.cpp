/*
 * Keeps a mixer's exposed parameters in two parallel lists, the current values and the starting
 * ones, both filled by the constructor. Lookups go through indexOf, a linear search that reports a
 * miss as the size of the list. Later value changes, clearFloat's included, pass through setFloat,
 * where the finite check and the call to the change listener sit.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/content/Registry.h"
#include "platform/core/Log.h"

namespace platform {

void MixerParameter::reflect(Reflector<MixerParameter>& r) {
  r.field("name", &MixerParameter::name).field("value", &MixerParameter::value);
}

AudioMixer::AudioMixer(std::string name, std::vector<MixerParameter> exposed)
    : name_(std::move(name)) {
  // A repeated name keeps its first value: later duplicates would be unreachable.
  for (auto& p : exposed) {
    if (p.name.empty() || indexOf(p.name) < current_.size()) {
      log::warningf("Audio mixer '{}': parameter '{}' is empty or repeated; ignored", name_,
                    p.name);
      continue;
    }
    current_.push_back(p);
  }
  // Copied after the filtering, so an index found in current_ also fits defaults_; clearFloat
  // relies on that.
  defaults_ = current_;
}

std::size_t AudioMixer::indexOf(std::string_view parameter) const {
  for (std::size_t i = 0; i < current_.size(); ++i)
    if (current_[i].name == parameter) return i;
  return current_.size();
}

bool AudioMixer::hasParameter(std::string_view parameter) const {
  return indexOf(parameter) < current_.size();
}

bool AudioMixer::setFloat(std::string_view parameter, float value) {
  if (!std::isfinite(value)) {
    log::warningf("Audio mixer '{}': value for '{}' is not a finite number; ignored", name_,
                  parameter);
    return false;
  }
  const std::size_t i = indexOf(parameter);
  if (i >= current_.size()) {
    log::warningf("Audio mixer '{}' exposes no parameter '{}'", name_, parameter);
    return false;
  }
  current_[i].value = value;
  // Called after the store, so a listener that reads the mixer sees the new value. Setting the
  // value it already has is reported too.
  if (onChange_) onChange_(*this, current_[i].name, value);
  return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
  const std::size_t i = indexOf(parameter);
  if (i >= current_.size()) return std::nullopt;
  return current_[i].value;
}

bool AudioMixer::clearFloat(std::string_view parameter) {
  const std::size_t i = indexOf(parameter);
  if (i >= current_.size()) {
    log::warningf("Audio mixer '{}' exposes no parameter '{}'", name_, parameter);
    return false;
  }
  return setFloat(parameter, defaults_[i].value);
}

}  // namespace platform

#pragma once
// A mixer: named float parameters that scene sliders drive (levels, sends). It is
// asset-like: one mixer per name per world, shared by every scene that names it, so
// the values it holds survive scene loads the way an asset's would.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

template <class T>
class Reflector;

// One exposed parameter with the value the mixer starts with.
struct MixerParameter {
  static constexpr const char* kRecordName = "MixerParameter";
  std::string name;
  float value = 0.0f;

  static void reflect(Reflector<MixerParameter>& r);
};

class AudioMixer {
 public:
  using ChangeListener =
      std::function<void(const AudioMixer&, const std::string& parameter, float value)>;

  AudioMixer(std::string name, std::vector<MixerParameter> exposed);

  const std::string& name() const { return name_; }

  // False, and nothing changes, for a name the mixer does not expose or a value that is
  // not a finite number (a NaN would otherwise travel into every level it feeds).
  bool setFloat(std::string_view parameter, float value);
  std::optional<float> getFloat(std::string_view parameter) const;
  bool clearFloat(std::string_view parameter);  // back to the starting value
  bool hasParameter(std::string_view parameter) const;
  const std::vector<MixerParameter>& parameters() const { return current_; }

  void setChangeListener(ChangeListener listener) { onChange_ = std::move(listener); }

 private:
  // Index into current_, or current_.size() when the mixer does not expose the name.
  std::size_t indexOf(std::string_view parameter) const;

  std::string name_;
  std::vector<MixerParameter> defaults_;
  std::vector<MixerParameter> current_;
  ChangeListener onChange_;
};

}  // namespace platform

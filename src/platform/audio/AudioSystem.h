#pragma once
// The world's sound state: the global listener (volume and pause), the mixers named in
// scene content, and the sources that are playing. Nothing is heard headless; playback
// positions advance with real frame time and observers are told what starts and stops.
//
// Positions advance only in game frames: while a full-screen overlay covers the app no
// frame runs and every sound holds, as a suspended app's audio would.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {

class AudioMixer;
class AudioSource;
struct MixerParameter;

struct AudioListenerState {
  float volume = 1.0f;  // [0, 1]; scales every source that does not ignore it
  bool pause = false;   // holds every source that does not ignore it
};

enum class SoundAction : std::uint8_t {
  Start,    // play(): the main clip from the beginning
  OneShot,  // playOneShot(): an overlapping clip
  Pause,
  Resume,
  Stop,   // stopped by code, by a clip change or by the source going away
  Ended,  // a clip reached its end by itself
};

struct SoundNote {
  SoundAction action = SoundAction::Start;
  std::string source;  // path of the source's object
  std::string clip;
  float volume = 0.0f;  // effective volume at that moment (x the volume scale of a one-shot)
  double realtime = 0.0;
};

class AudioObserver {
 public:
  virtual ~AudioObserver() = default;
  virtual void soundChanged(const SoundNote& /*note*/) {}
  virtual void listenerChanged(const AudioListenerState& /*listener*/) {}
  virtual void mixerChanged(const AudioMixer& /*mixer*/, const std::string& /*parameter*/,
                            float /*value*/) {}
};

class AudioSystem final : public System {
 public:
  // Built on first use: the listener starts at full volume, with no mixers.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  const AudioListenerState& listener() const { return listener_; }
  void setListenerVolume(float volume);  // clamped to [0, 1]; a non-finite value is ignored
  void setListenerPause(bool paused);

  // The mixer of that name, made with `exposed` the first time the name is asked for;
  // later definitions of the same name share it and their parameters are ignored.
  AudioMixer& defineMixer(const std::string& name, const std::vector<MixerParameter>& exposed);
  AudioMixer* findMixer(std::string_view name) const;

  void addObserver(AudioObserver* observer);
  void removeObserver(AudioObserver* observer);

  // For AudioSource.
  void attach(AudioSource& source);
  void detach(AudioSource& source);
  void notify(SoundAction action, const AudioSource& source, const std::string& clip, float volume);
  std::size_t attachedCount() const;

  void realtime(World& world, double realDelta) override;
  void input(World& world) override;

 private:
  World& world_;
  AudioListenerState listener_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::vector<AudioObserver*> observers_;
  double frameReal_ = 0.0;
  bool advancing_ = false;
};

}  // namespace platform

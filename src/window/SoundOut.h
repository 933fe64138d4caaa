#pragma once
// The world's audio state, heard: every clip a source starts plays its placeholder sound
// (see Synth) through SDL audio, at the source's effective volume, held while paused,
// looping where the source loops, cut when it stops. Mixed on the main thread each
// frame into SDL's queue, a few frames ahead; no audio thread touches the world.

#include "platform/audio/AudioSystem.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class World;
}  // namespace platform

namespace window {

class SoundOut final : public platform::AudioObserver {
 public:
  SoundOut() = default;
  ~SoundOut() override;
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

  // The default output device (SDL's audio subsystem is started here). False, with the
  // reason, when there is none: the game goes on silent.
  bool open(std::string& error);
  bool isOpen() const { return device_ != 0; }

  // Listens to this world's sources until detached; one world at a time.
  void attach(platform::World& world);
  void detach();

  // Follows volumes and pauses, then tops up the device's queue.
  void update();

  std::size_t voiceCount() const { return voices_.size(); }
  std::size_t queuedBytes() const;

  void soundChanged(const platform::SoundNote& note) override;

 private:
  struct Voice {
    std::string source;  // object path
    std::string clip;
    platform::Ref<platform::AudioSource> owner;  // the main clip's source; empty for one-shots
    const std::vector<float>* samples = nullptr;
    std::size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    bool main = false;
  };

  const std::vector<float>& samplesFor(const std::string& clip, float length, bool loop);
  void removeVoices(const std::string& source, const std::string& clip, bool mainOnly);

  platform::World* world_ = nullptr;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  std::vector<Voice> voices_;
  std::map<std::string, std::unique_ptr<std::vector<float>>> cache_;
  std::vector<float> mix_;
};

}  // namespace window

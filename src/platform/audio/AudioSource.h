#pragma once
// A sound player on a scene object: one main clip with a playback position, plus any
// number of overlapping one-shots. State only; AudioSystem advances it with real time.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;
enum class SoundAction : std::uint8_t;  // AudioSystem.h

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // [0, 1]
  float pitch = 1.0f;   // playback speed; zero or below holds the position
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool ignoreListenerVolume = false;
  bool ignoreListenerPause = false;

  static void reflect(Reflector<AudioSource>& r);

  void onEnable() override;   // playOnAwake starts the clip here
  void onDisable() override;  // everything stops

  // Restarts the main clip from 0. Does nothing (with a warning) on a disabled source,
  // on an object inactive in the hierarchy, or without a clip.
  void play();
  void stop();  // the main clip and every one-shot
  void pause();
  void unPause();  // continues where pause() held it
  void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

  // True while the main clip plays, also while a listener pause holds it. Assigning a
  // different `clip` ends the playback, as a player cannot swap tapes mid-play.
  bool isPlaying() const;
  bool isPaused() const;
  float time() const;  // position of the main clip, seconds
  std::size_t oneShotCount() const { return oneShots_.size(); }
  float effectiveVolume() const;  // volume x listener volume (unless ignored); 0 muted

  // AudioSystem: one frame of real time; `listenerPaused` holds what does not ignore it.
  void advance(double seconds, bool listenerPaused);

 private:
  enum class Playback : std::uint8_t { Stopped, Playing, Paused };
  struct Shot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    double position = 0.0;
  };

  bool canPlay(const char* what) const;
  bool clipSwapped() const { return playback_ != Playback::Stopped && clip != playing_; }
  void note(SoundAction action, const std::shared_ptr<AudioClip>& which, float scale = 1.0f) const;

  Playback playback_ = Playback::Stopped;
  std::shared_ptr<AudioClip> playing_;  // what play() started
  double position_ = 0.0;
  std::vector<Shot> oneShots_;
};

}  // namespace platform

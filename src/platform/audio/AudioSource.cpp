/*
 * Tracks what a source is playing and reports each change to the AudioSystem through note().
 * play() copies `clip` into playing_, and a mismatch between the two marks a swapped clip, which
 * the queries treat as over at once and advance(), play() or stop() then reports as stopped.
 * One-shots keep their own positions but share the source's pitch and pause. A note may run code
 * that calls back into the source, so the order of state changes and notes matters.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace platform {

namespace {

const std::string& clipName(const std::shared_ptr<AudioClip>& c) {
  static const std::string none;
  return c ? c->name : none;
}

double clipLength(const std::shared_ptr<AudioClip>& c) {
  // A missing clip or a non-finite length counts as 0, so a non-looping playback of it ends at its
  // first advance.
  if (!c || !std::isfinite(c->length)) return 0.0;
  return std::max(0.0, static_cast<double>(c->length));
}

// Moves a position on by `seconds`; false once a non-looping clip has reached its end.
// A looping clip of no length stays at 0 rather than wrapping forever.
bool advancePosition(double& position, double seconds, double length, bool looping) {
  // With length 2.0, position 1.9 and a step of 0.3 the sum is 2.2: a loop goes on from 0.2, a
  // single playback is held at 2.0 and reported as ended. fmod also covers a step longer than the
  // whole clip.
  position += seconds;
  if (position < length) return true;
  if (!looping) {
    position = length;
    return false;
  }
  position = length > 0.0 ? std::fmod(position, length) : 0.0;
  return true;
}

}  // namespace

void AudioSource::reflect(Reflector<AudioSource>& r) {
  r.describe("Plays a clip on its object; the sound manager's slots point at these.");
  r.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("pause", &AudioSource::pause)
      .op("unPause", &AudioSource::unPause);
}

void AudioSource::onEnable() {
  world().system<AudioSystem>().attach(*this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // Stopping comes before detaching, so the Stop notes go out while the source is still attached.
  stop();
  // findSystem: the world may be tearing down, and no system should be born then.
  if (auto* sys = world().findSystem<AudioSystem>()) sys->detach(*this);
}

bool AudioSource::canPlay(const char* what) const {
  if (!isActiveAndEnabled()) {
    log::warningf("AudioSource on '{}': {} ignored, the source is disabled or its object inactive",
                  gameObject().path(), what);
    return false;
  }
  return true;
}

void AudioSource::note(SoundAction action, const std::shared_ptr<AudioClip>& which,
                       float scale) const {
  if (auto* sys = world().findSystem<AudioSystem>())
    sys->notify(action, *this, clipName(which), effectiveVolume() * scale);
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  if (!clip) {
    log::warningf("AudioSource on '{}': play without a clip ignored", gameObject().path());
    return;
  }
  // Only a swapped clip gets a Stop first; restarting the same clip sends just another Start.
  if (clipSwapped()) note(SoundAction::Stop, playing_);
  playing_ = clip;
  position_ = 0.0;
  playback_ = Playback::Playing;
  note(SoundAction::Start, playing_);
}

void AudioSource::stop() {
  const bool wasSounding = playback_ != Playback::Stopped;
  playback_ = Playback::Stopped;
  position_ = 0.0;
  // Everything is moved into locals and the members cleared before the first note, so code run by
  // a note finds a stopped source, while the clips stay alive for their notes.
  std::vector<Shot> shots;
  shots.swap(oneShots_);
  std::shared_ptr<AudioClip> was = std::move(playing_);
  playing_.reset();
  if (wasSounding) note(SoundAction::Stop, was);
  for (auto& s : shots) note(SoundAction::Stop, s.clip, s.volumeScale);
}

void AudioSource::pause() {
  if (playback_ != Playback::Playing || clipSwapped()) return;
  playback_ = Playback::Paused;
  note(SoundAction::Pause, playing_);
}

void AudioSource::unPause() {
  if (playback_ != Playback::Paused || clipSwapped()) return;
  playback_ = Playback::Playing;
  note(SoundAction::Resume, playing_);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!canPlay("playOneShot")) return;
  if (!oneShot) {
    log::warningf("AudioSource on '{}': playOneShot without a clip ignored", gameObject().path());
    return;
  }
  // A negative or NaN scale becomes 0, as max keeps its first argument when the comparison fails.
  oneShots_.push_back(Shot{std::move(oneShot), std::max(0.0f, volumeScale), 0.0});
  note(SoundAction::OneShot, oneShots_.back().clip, oneShots_.back().volumeScale);
}

bool AudioSource::isPlaying() const { return playback_ == Playback::Playing && !clipSwapped(); }

bool AudioSource::isPaused() const { return playback_ == Playback::Paused && !clipSwapped(); }

float AudioSource::time() const { return clipSwapped() ? 0.0f : static_cast<float>(position_); }

float AudioSource::effectiveVolume() const {
  if (mute) return 0.0f;
  // A volume of 1.5 counts as 1, which a listener volume of 0.5 then halves; NaN or infinity is
  // silent.
  float v = std::isfinite(volume) ? math::clamp01(volume) : 0.0f;
  if (!ignoreListenerVolume)
    if (auto* sys = world().findSystem<AudioSystem>()) v *= sys->listener().volume;
  return v;
}

void AudioSource::advance(double seconds, bool listenerPaused) {
  if (clipSwapped()) {
    // The clip was replaced behind the player's back: that playback is over.
    std::shared_ptr<AudioClip> was = std::move(playing_);
    playing_.reset();
    playback_ = Playback::Stopped;
    position_ = 0.0;
    note(SoundAction::Stop, was);
  }
  // Tested after the swap check, so a replaced clip ends even during a listener pause.
  if (listenerPaused && !ignoreListenerPause) return;
  // This holds the one-shots too; with the main clip merely stopped they run on.
  if (playback_ == Playback::Paused) return;
  const double rate = std::isfinite(pitch) && pitch > 0.0f ? static_cast<double>(pitch) : 0.0;
  const double step = seconds * rate;

  // One-shots first: a note from the main clip may run code that plays another one.
  std::vector<Shot> ended;
  for (std::size_t i = 0; i < oneShots_.size();) {
    Shot& s = oneShots_[i];
    if (advancePosition(s.position, step, clipLength(s.clip), false)) {
      ++i;
      continue;
    }
    // Moved out before the erase, which ends the reference; i stays put because the next shot
    // slides into its place.
    ended.push_back(std::move(s));
    oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  bool mainEnded = false;
  if (playback_ == Playback::Playing &&
      !advancePosition(position_, step, clipLength(playing_), loop)) {
    mainEnded = true;
    playback_ = Playback::Stopped;
  }
  // Notes wait until the loop is done, since a playOneShot() from one could reallocate oneShots_
  // under it.
  for (auto& s : ended) note(SoundAction::Ended, s.clip, s.volumeScale);
  if (mainEnded) {
    std::shared_ptr<AudioClip> was = std::move(playing_);
    playing_.reset();
    position_ = 0.0;
    // Sent last, so a play() called from this note is not overwritten by the clearing above.
    note(SoundAction::Ended, was);
  }
}

}  // namespace platform

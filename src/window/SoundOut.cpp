/*
 * Turns notes from a world's audio system into voices and mixes them into SDL's output queue.
 * soundChanged adds, pauses and removes voices as notes arrive; update then checks each main voice
 * against its AudioSource and queues just enough samples to keep the device ahead. Voices point
 * into cache_, whose entries stay put, so a clip is synthesised once per looping mode. The
 * attached world must outlive the attachment, because detach and the destructor still reach into
 * it.
 */
#include "window/SoundOut.h"

#include "window/Synth.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <SDL.h>

#include <algorithm>

namespace window {

namespace {
constexpr double kAhead = 0.08;  // seconds kept queued: a slow frame or two without a gap
}

SoundOut::~SoundOut() {
  detach();
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOut::open(std::string& error) {
  if (device_) return true;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // With no callback set, the device plays from SDL's queue. Passing 0 for the allowed changes
  // makes SDL convert to the requested format, and update's byte counts rely on that: mono float
  // at kSampleRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    return false;
  }
  // SDL opens a device paused, so queued samples would stay unheard without this.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundOut::attach(platform::World& world) {
  // The old world must lose its observer before world_ is overwritten.
  detach();
  world_ = &world;
  world.system<platform::AudioSystem>().addObserver(this);
}

void SoundOut::detach() {
  if (world_)
    if (auto* audio = world_->findSystem<platform::AudioSystem>()) audio->removeObserver(this);
  world_ = nullptr;
  voices_.clear();
  if (device_) SDL_ClearQueuedAudio(device_);
}

const std::vector<float>& SoundOut::samplesFor(const std::string& clip, float length, bool loop) {
  // Looping has its own key because placeholderSound can build a different phrase for it.
  const std::string key = clip + (loop ? "#loop" : "");
  auto& slot = cache_[key];
  if (!slot) slot = std::make_unique<std::vector<float>>(placeholderSound(clip, length, loop));
  return *slot;
}

// Removes at most one voice, the earliest match; an empty clip name matches whatever the source
// plays.
void SoundOut::removeVoices(const std::string& source, const std::string& clip, bool mainOnly) {
  const auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.source == source && (clip.empty() || v.clip == clip) && (!mainOnly || v.main);
  });
  if (it != voices_.end()) voices_.erase(it);
}

void SoundOut::soundChanged(const platform::SoundNote& note) {
  if (!world_) return;
  using platform::SoundAction;
  switch (note.action) {
    case SoundAction::Start:
    case SoundAction::Resume:
    case SoundAction::OneShot: {
      const bool main = note.action != SoundAction::OneShot;
      if (main) {
        // A resumed clip carries on from its kept position. A start, or a resume with no matching
        // voice, replaces the source's main voice and begins at sample 0.
        for (Voice& v : voices_)
          if (v.main && v.source == note.source && note.action == SoundAction::Resume && v.clip == note.clip) {
            v.paused = false;
            return;
          }
        removeVoices(note.source, {}, true);
      }
      Voice v;
      v.source = note.source;
      v.clip = note.clip;
      v.main = main;
      v.volume = note.volume;
      float length = 0.3f;
      if (platform::GameObject* o = world_->find(note.source))
        if (auto* src = o->getComponent<platform::AudioSource>()) {
          if (main) {
            v.owner = platform::Ref<platform::AudioSource>(src);
            v.loop = src->loop;
            if (src->clip) length = src->clip->length;
          }
        }
      v.samples = &samplesFor(note.clip, length, v.loop);
      voices_.push_back(std::move(v));
      break;
    }
    case SoundAction::Pause:
      for (Voice& v : voices_)
        if (v.main && v.source == note.source) v.paused = true;
      break;
    case SoundAction::Stop: removeVoices(note.source, note.clip, false); break;
    case SoundAction::Ended: removeVoices(note.source, note.clip, true); break;
  }
}

std::size_t SoundOut::queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

void SoundOut::update() {
  if (world_) {
    const auto& listener = world_->system<platform::AudioSystem>().listener();
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (it->main) {
        platform::AudioSource* src = it->owner.get();
        // A main voice lasts only while its source exists and is playing or paused, so a destroyed
        // source falls silent here without needing a note.
        if (!src || !(src->isPlaying() || src->isPaused())) {
          it = voices_.erase(it);
          continue;
        }
        it->volume = src->effectiveVolume();
        it->paused = src->isPaused() || (listener.pause && !src->ignoreListenerPause);
      }
      ++it;
    }
  }
  if (!device_) return;
  // 0.08 s at 48000 Hz is 3840 frames, or 15360 bytes. With 5120 bytes still queued, 10240 are
  // lacking and 2560 frames get mixed.
  const std::size_t want = static_cast<std::size_t>(kAhead * kSampleRate) * sizeof(float);
  const std::size_t queued = SDL_GetQueuedAudioSize(device_);
  if (queued >= want) return;
  const std::size_t frames = (want - queued) / sizeof(float);
  mix_.assign(frames, 0.0f);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = *it;
    const auto& s = *v.samples;
    if (!v.paused && !s.empty()) {
      for (std::size_t i = 0; i < frames; ++i) {
        if (v.position >= s.size()) {
          if (!v.loop) break;
          v.position = 0;
        }
        mix_[i] += s[v.position++] * v.volume;
      }
    }
    // A finished one-shot goes; a finished main clip waits for its source to say so.
    if (!v.loop && v.position >= s.size() && !v.main)
      it = voices_.erase(it);
    else
      ++it;
  }
  // Voices add up, so two peaks of 0.7 would reach 1.4 without the clamp.
  for (float& m : mix_) m = std::clamp(m, -1.0f, 1.0f);
  SDL_QueueAudio(device_, mix_.data(), static_cast<Uint32>(mix_.size() * sizeof(float)));
}

}  // namespace window

/*
 * Carries real frame time to the attached sources and passes sound, listener and mixer changes on
 * to observers. input() walks the sources with the delta that realtime() last stored. Observer
 * lists are copied before each round of calls, so a callback can add or remove observers without
 * upsetting the loop. An observer removed during a round may still be called from that copy and
 * has to stay alive until the round ends.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

AudioSystem::AudioSystem(World& world) : world_(world) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setListenerVolume(float volume) {
  if (!std::isfinite(volume)) return;
  const float v = math::clamp01(volume);
  // Compared after clamping, so asking for 1.5 while the volume is already 1 notifies nobody.
  if (v == listener_.volume) return;
  listener_.volume = v;
  const auto observers = observers_;
  for (AudioObserver* o : observers) o->listenerChanged(listener_);
}

void AudioSystem::setListenerPause(bool paused) {
  if (paused == listener_.pause) return;
  listener_.pause = paused;
  const auto observers = observers_;
  for (AudioObserver* o : observers) o->listenerChanged(listener_);
}

AudioMixer& AudioSystem::defineMixer(const std::string& name,
                                     const std::vector<MixerParameter>& exposed) {
  if (AudioMixer* m = findMixer(name)) return *m;
  // Held by unique_ptr so a mixer keeps its address when the vector grows; holders store plain
  // pointers to it.
  mixers_.push_back(std::make_unique<AudioMixer>(name, exposed));
  AudioMixer& m = *mixers_.back();
  m.setChangeListener([this](const AudioMixer& mixer, const std::string& parameter, float value) {
    const auto observers = observers_;
    for (AudioObserver* o : observers) o->mixerChanged(mixer, parameter, value);
  });
  return m;
}

AudioMixer* AudioSystem::findMixer(std::string_view name) const {
  for (auto& m : mixers_)
    if (m->name() == name) return m.get();
  return nullptr;
}

void AudioSystem::addObserver(AudioObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void AudioSystem::removeObserver(AudioObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// A source already in the list is left alone; listed twice, it would advance twice per frame.
void AudioSystem::attach(AudioSource& source) {
  for (auto& s : sources_)
    if (s.get() == &source) return;
  sources_.emplace_back(&source);
}

void AudioSystem::detach(AudioSource& source) {
  for (auto& s : sources_)
    if (s.get() == &source) s.reset();  // compacted after the walk that may be under way
  // Erasing during the walk in input() would shift the entries under its index and skip a source.
  // The emptied entry stays until input() removes it.
  if (!advancing_)
    sources_.erase(std::remove(sources_.begin(), sources_.end(), nullptr), sources_.end());
}

// Entries emptied during a walk may still be in the list, so its size would count too many.
std::size_t AudioSystem::attachedCount() const {
  return static_cast<std::size_t>(
      std::count_if(sources_.begin(), sources_.end(), [](auto& s) { return s.get() != nullptr; }));
}

void AudioSystem::notify(SoundAction action, const AudioSource& source, const std::string& clip,
                         float volume) {
  if (observers_.empty()) return;
  SoundNote n;
  n.action = action;
  n.source = source.gameObject().path();
  n.clip = clip;
  n.volume = volume;
  n.realtime = world_.time().realtime;
  const auto observers = observers_;
  for (AudioObserver* o : observers) o->soundChanged(n);
}

void AudioSystem::realtime(World& /*world*/, double realDelta) {
  // Overwritten, not summed: real time spent covered, without a frame, is not played.
  frameReal_ = realDelta;
}

void AudioSystem::input(World& /*world*/) {
  advancing_ = true;
  // Sources attached during the walk start advancing next frame.
  const std::size_t n = sources_.size();
  // Walked by index because attach() may reallocate the vector during a call to advance.
  for (std::size_t i = 0; i < n; ++i)
    if (AudioSource* s = sources_[i].get()) s->advance(frameReal_, listener_.pause);
  advancing_ = false;
  sources_.erase(std::remove(sources_.begin(), sources_.end(), nullptr), sources_.end());
}

}  // namespace platform

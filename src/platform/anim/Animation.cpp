/*
 * Plays named clips on one object, firing their timed events, fading their weights and moving the
 * object along position keys. The play calls set up states_ and the queue; time passes in advance,
 * which moves each running clip and its fade, starts a queued clip once nothing plays, then places
 * the object. Each entry of states_ belongs to the clip at the same index, so syncStates has to
 * run before a clip is started. Event handlers may call back into the player, and the generation
 * count reveals a clip they stopped or restarted.
 */
#include "platform/anim/Animation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// A looping clip much shorter than a frame would otherwise wrap (and fire its events)
// thousands of times in one step; past this many wraps the rest is skipped silently.
constexpr int kMaxWrapsPerStep = 64;

// A result of 0 marks a length that cannot be used: such a clip does not loop and ends on its
// first step.
float usableLength(float length) { return std::isfinite(length) && length > 0.0f ? length : 0.0f; }

void checkClips(const Animation& a, std::vector<RuleFinding>& out) {
  bool defaultFound = a.clip.empty();
  for (std::size_t i = 0; i < a.clips.size(); ++i) {
    const AnimationClip& c = a.clips[i];
    const std::string at = fmt::format("clips[{}]", i);
    if (c.name.empty()) out.push_back({at + ".name", "a clip needs a name"});
    for (std::size_t j = 0; j < i; ++j)
      if (a.clips[j].name == c.name)
        out.push_back({at + ".name", "clip '" + c.name + "' is listed twice"});
    if (!(std::isfinite(c.length) && c.length > 0.0f))
      out.push_back({at + ".length", "a clip's length must be above 0"});
    for (std::size_t k = 0; k < c.events.size(); ++k) {
      const float t = c.events[k].time;
      if (!(std::isfinite(t) && t >= 0.0f && t <= c.length))
        out.push_back({fmt::format("{}.events[{}].time", at, k),
                       fmt::format("event time {} lies outside the clip (0 to {})", t, c.length)});
    }
    defaultFound = defaultFound || c.name == a.clip;
  }
  if (!defaultFound) out.push_back({"clip", "the default clip '" + a.clip + "' is not listed"});
  for (std::size_t k = 0; k < a.positions.size(); ++k) {
    const PositionKey& key = a.positions[k];
    const std::string at = fmt::format("positions[{}]", k);
    const auto c = std::find_if(a.clips.begin(), a.clips.end(), [&](const AnimationClip& x) { return x.name == key.clip; });
    if (c == a.clips.end()) {
      out.push_back({at + ".clip", "key of clip '" + key.clip + "', which is not listed"});
      continue;
    }
    if (!(std::isfinite(key.time) && key.time >= 0.0f && key.time <= c->length))
      out.push_back({at + ".time", fmt::format("key time {} lies outside the clip (0 to {})", key.time, c->length)});
    // Only the nearest earlier key of the same clip is compared; keys of other clips may lie in
    // between.
    for (std::size_t j = k; j-- > 0;)
      if (a.positions[j].clip == key.clip) {
        if (key.time < a.positions[j].time)
          out.push_back({at + ".time", "the keys of a clip must be in time order"});
        break;
      }
  }
}

}  // namespace

void AnimationEvent::reflect(Reflector<AnimationEvent>& r) {
  r.field("time", &AnimationEvent::time).field("event", &AnimationEvent::event);
}

void PositionKey::reflect(Reflector<PositionKey>& r) {
  r.field("clip", &PositionKey::clip).field("time", &PositionKey::time).field("position", &PositionKey::position);
}

void AnimationClip::reflect(Reflector<AnimationClip>& r) {
  r.field("name", &AnimationClip::name)
      .field("length", &AnimationClip::length)
      .field("wrapMode", &AnimationClip::wrapMode)
      .field("events", &AnimationClip::events);
}

void Animation::reflect(Reflector<Animation>& r) {
  r.describe("Plays, queues and cross-fades named clips on its object; a clip with position keys moves it.");
  r.field("clips", &Animation::clips)
      .field("clip", &Animation::clip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("positions", &Animation::positions)
      .rule("clips have unique names, lengths above 0 and events within them; the default clip is one of them; "
            "position keys belong to a listed clip, lie within it and come in time order",
            checkClips);
}

void Animation::onEnable() {
  // Attaching comes first because it builds the system on first use, and start() needs it to tell
  // observers. Disabling keeps the states, so a player enabled again with a clip under way goes on
  // from there.
  world().system<AnimationSystem>().attach(*this);
  if (playAutomatically && !clip.empty() && !isPlaying()) play(clip);
}

void Animation::onDisable() {
  if (auto* sys = world().findSystem<AnimationSystem>()) sys->detach(*this);
}

int Animation::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animation::find(std::string_view name, const char* what) const {
  const int i = indexOf(name);
  if (i < 0)
    log::warningf("Animation on '{}': {} of clip '{}' ignored, no such clip", gameObject().path(),
                  what, name);
  return i;
}

void Animation::syncStates() {
  if (states_.size() != clips.size()) states_.resize(clips.size());
}

// Leaves the weight to the caller, so observers hear of the clip before playAlone or crossFade has
// set it.
void Animation::start(std::size_t i) {
  ClipState& s = states_[i];
  s.time = 0.0f;
  s.playing = true;
  s.atStart = true;
  ++s.generation;
  if (auto* sys = world().findSystem<AnimationSystem>())
    sys->notify([&](AnimationObserver& o) { o.clipStarted(*this, clips[i].name); });
}

void Animation::halt(std::size_t i) {
  ClipState& s = states_[i];
  s.time = 0.0f;
  s.weight = 0.0f;
  s.target = 0.0f;
  s.fadeRate = 0.0f;
  s.playing = false;
  s.atStart = true;
  // Lets fireEvents and advance notice a stop even when the clip is playing again by the time they
  // look.
  ++s.generation;
}

void Animation::playAlone(std::size_t i) {
  for (std::size_t j = 0; j < states_.size(); ++j)
    if (j != i && states_[j].playing) halt(j);
  if (!states_[i].playing) start(i);
  states_[i].weight = 1.0f;
  states_[i].target = 1.0f;
  states_[i].fadeRate = 0.0f;
}

bool Animation::play() { return play(clip); }

// The name is checked first, so an unknown clip leaves the playback and the queue as they were.
bool Animation::play(std::string_view name) {
  const int i = find(name, "play");
  if (i < 0) return false;
  syncStates();
  queue_.clear();
  playAlone(static_cast<std::size_t>(i));
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  // Catches a length of 0, which the divisions below could not take, as well as negative and
  // non-finite ones.
  if (!(std::isfinite(fadeLength) && fadeLength > 0.0f)) return play(name);
  const int found = find(name, "crossFade");
  if (found < 0) return false;
  syncStates();
  queue_.clear();
  const auto i = static_cast<std::size_t>(found);
  // Rates chosen so every weight arrives at its target together, fadeLength from now.
  for (std::size_t j = 0; j < states_.size(); ++j) {
    if (j == i || !states_[j].playing) continue;
    // With a fadeLength of 0.5, a clip at weight 0.25 falls by 0.5 per second and one started at 0
    // rises by 2 per second; both arrive after 0.5 seconds.
    states_[j].target = 0.0f;
    states_[j].fadeRate = states_[j].weight / fadeLength;
  }
  if (!states_[i].playing) {
    start(i);
    states_[i].weight = 0.0f;
  }
  states_[i].target = 1.0f;
  states_[i].fadeRate = (1.0f - states_[i].weight) / fadeLength;
  return true;
}

bool Animation::playQueued(std::string_view name) {
  const int i = find(name, "playQueued");
  if (i < 0) return false;
  syncStates();
  if (!isPlaying()) {
    playAlone(static_cast<std::size_t>(i));
    return true;
  }
  queue_.emplace_back(name);
  return true;
}

void Animation::stop() {
  syncStates();
  queue_.clear();
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].playing) halt(i);
}

void Animation::stop(std::string_view name) {
  // An unknown name is ignored without a log. The queue stays, so advance goes on to it if this
  // was the last clip playing.
  const int i = indexOf(name);
  syncStates();
  if (i >= 0 && states_[static_cast<std::size_t>(i)].playing) halt(static_cast<std::size_t>(i));
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
  const int i = indexOf(name);
  return i >= 0 && static_cast<std::size_t>(i) < states_.size() &&
         states_[static_cast<std::size_t>(i)].playing;
}

float Animation::time(std::string_view name) const {
  const int i = indexOf(name);
  if (i < 0 || static_cast<std::size_t>(i) >= states_.size()) return 0.0f;
  return states_[static_cast<std::size_t>(i)].time;
}

float Animation::weight(std::string_view name) const {
  const int i = indexOf(name);
  if (i < 0 || static_cast<std::size_t>(i) >= states_.size()) return 0.0f;
  return states_[static_cast<std::size_t>(i)].weight;
}

// Fires the events above from and up to to, and those at from itself when includeFrom is set. The
// open start keeps an event on a step boundary from firing twice: steps 0 to 0.5 and 0.5 to 1 fire
// an event at 0.5 in the first only. After false the caller must leave the clip's state alone.
bool Animation::fireEvents(std::size_t i, float from, float to, bool includeFrom) {
  const std::uint32_t generation = states_[i].generation;
  std::vector<std::pair<float, std::size_t>> due;
  const auto& events = clips[i].events;
  for (std::size_t k = 0; k < events.size(); ++k) {
    const float t = events[k].time;
    if ((t > from || (includeFrom && t == from)) && t <= to) due.emplace_back(t, k);
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, k] : due) {
    // A handler may edit the clip list; the event runs from a copy and the clip is
    // looked up afresh after it.
    if (i >= clips.size() || k >= clips[i].events.size()) return false;
    const Event event = clips[i].events[k].event;
    event.invoke();
    // The playing flag alone would miss a handler that stops and restarts the clip; the changed
    // generation gives it away.
    if (i >= states_.size() || states_[i].generation != generation || !states_[i].playing)
      return false;
  }
  return true;
}

// A looping clip plays up to its end in each round and carries the rest over. With length 1, time
// 0.75 and a step of 0.5, the first round fires events above 0.75 up to 1, the second those from 0
// to 0.25, and time ends at 0.25.
bool Animation::advanceClip(std::size_t i, float seconds) {
  const float length = usableLength(clips[i].length);
  const bool looping = clips[i].wrapMode == WrapMode::Loop && length > 0.0f;
  float t = states_[i].time;
  bool includeFrom = states_[i].atStart;
  // Cleared before any handler runs; clearing it later would undo the mark that a restart from a
  // handler sets.
  states_[i].atStart = false;
  float remaining = std::max(0.0f, seconds);
  for (int wraps = 0;; ++wraps) {
    const float end = t + remaining;
    if (!looping) {
      if (!fireEvents(i, t, std::min(end, length), includeFrom)) return false;
      if (end >= length) {
        // The last frame of a clip that ends lands on its last key.
        if (Vec3 p; positionAt(i, length, p)) placeAt(p);
        // Stopping sets time to 0, and applyPositions skips stopped clips, so the final place has
        // to be written separately above.
        halt(i);
      }
      else
        states_[i].time = end;
      return true;
    }
    if (!fireEvents(i, t, std::min(end, length), includeFrom)) return false;
    if (end < length) {
      states_[i].time = end;
      return true;
    }
    remaining = end - length;
    t = 0.0f;
    includeFrom = true;
    if (remaining <= 0.0f || wraps + 1 >= kMaxWrapsPerStep) {
      // Landing exactly on the end gives time 0 with the events at 0 still to fire, so atStart is
      // set for the next step. At the wrap limit the modulo drops the whole rounds left over.
      states_[i].time = remaining > 0.0f ? std::fmod(remaining, length) : 0.0f;
      states_[i].atStart = states_[i].time == 0.0f;
      return true;
    }
  }
}

void Animation::fade(std::size_t i, float seconds) {
  ClipState& s = states_[i];
  if (!s.playing) return;
  const float step = s.fadeRate * std::max(0.0f, seconds);
  if (s.weight < s.target)
    s.weight = std::min(s.target, s.weight + step);
  else if (s.weight > s.target)
    s.weight = std::max(s.target, s.weight - step);
  // The clamps above land exactly on 0, so a faded-out clip is stopped here; one at full weight
  // has target 1 and goes on.
  if (s.target == 0.0f && s.weight <= 0.0f) halt(i);
}

void Animation::advance(float seconds) {
  syncStates();
  // Only what was playing when the step began moves: a clip an event starts waits for
  // the next step, as it would had the event come from elsewhere.
  std::vector<std::pair<std::size_t, std::uint32_t>> running;
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].playing) running.emplace_back(i, states_[i].generation);
  for (const auto& [i, generation] : running) {
    if (i >= states_.size() || i >= clips.size()) continue;
    if (!states_[i].playing || states_[i].generation != generation) continue;
    if (advanceClip(i, seconds)) fade(i, seconds);
  }
  syncStates();
  // A queued name no longer listed is dropped and the next is tried. Time left over from the clip
  // that ended is not passed on: the queued clip starts at 0 and first moves in the next step.
  while (!isPlaying() && !queue_.empty()) {
    const std::string next = queue_.front();
    queue_.erase(queue_.begin());
    const int i = indexOf(next);
    if (i >= 0) playAlone(static_cast<std::size_t>(i));
  }
  applyPositions();
}

void Animation::applyPositions() {
  if (positions.empty()) return;
  const std::size_t n = std::min(states_.size(), clips.size());
  bool found = false;
  float weight = 0.0f;
  Vec3 place(0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 p;
    // Weights pick a winner and are not blended: at 0.3 and 0.7 the second clip's place is used
    // whole. On a tie the earlier clip stays, and clips without keys do not count.
    if (!states_[i].playing || (found && states_[i].weight <= weight) || !positionAt(i, states_[i].time, p)) continue;
    found = true;
    weight = states_[i].weight;
    place = p;
  }
  if (found) placeAt(place);
}

// Walks the keys in listed order, remembering the last one passed. With keys at 0 s (x = 0) and 2
// s (x = 10), t = 0.5 lies a quarter of the way along and gives x = 2.5.
bool Animation::positionAt(std::size_t i, float t, Vec3& out) const {
  if (i >= clips.size()) return false;
  const std::string& name = clips[i].name;
  const PositionKey* before = nullptr;
  for (const PositionKey& key : positions) {
    if (key.clip != name) continue;
    if (!before && !(t > key.time)) {
      out = key.position;
      return true;
    }
    if (before && t <= key.time) {
      const float span = key.time - before->time;
      // Keys out of order (validation reports them) or at one time: the later one.
      out = span > 0.0f ? glm::mix(before->position, key.position, (t - before->time) / span) : key.position;
      return true;
    }
    before = &key;
  }
  if (before) out = before->position;
  return before != nullptr;
}

void Animation::placeAt(const Vec3& p) {
  gameObject().transform().setLocalPosition(p);
  if (auto* rect = gameObject().getComponent<UiRect>()) rect->anchoredPosition = Vec2(p.x, p.y);
}

}  // namespace platform

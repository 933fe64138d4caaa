/*
 * Collects a time-stamped text log of what happens in a world, fed by the world observer, log
 * lines, the call record, preference writes and direct calls. Single events go through record(),
 * while values that may change every frame go through change(), which writes the first value of a
 * run and holds the latest until endFrame() finds that the run has ended. Calls from other threads
 * are queued, and the main thread adds them later. Scene unloading closes all runs and mutes
 * change() until the next scene has loaded.
 */
#include "platform/timeline/Timeline.h"

#include "platform/core/Log.h"
#include "platform/device/CallRecord.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsService.h"

#include <fmt/core.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

constexpr std::size_t kMaxEntries = 500000;

std::string escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast keeps bytes from 0x80 up, and so UTF-8 text, out of this branch where char is
        // signed. A byte such as 0x1b comes out as \x1b.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
          out += fmt::format("\\x{:02x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        else
          out += c;
    }
  }
  return out;
}

}  // namespace

Timeline::Timeline(World& world)
    : world_(world), mainThread_(std::this_thread::get_id()), self_(std::make_shared<Timeline*>(this)) {
  world_.addObserver(&observer_);
  attachPrefs(world_.system<PrefsService>().store());
  // This listener captures this directly, unlike the ones that go through self_, so it must be
  // removed before the object dies. Lines logged on another thread are handled by record().
  logListener_ = log::addListener([this](const LogLine& line) {
    switch (line.level) {
      case LogLevel::Info: record(timeline_kind::log, line.text); break;
      case LogLevel::Warning: record(timeline_kind::log, "warning: " + line.text); break;
      case LogLevel::Error: record(timeline_kind::log, "error: " + line.text); break;
    }
  });
  std::weak_ptr<Timeline*> weak = self_;
  recordListener_ = world_.system<CallRecord>().addListener([weak](const RecordedCall& call) {
    if (auto self = weak.lock()) (*self)->record(call.kind, call.text);
  });
  attached_ = true;
}

Timeline::~Timeline() {
  // The call record and the prefs store may already be gone when the world is torn
  // down; their listeners hold self_ weakly, so only the observer and the process-wide
  // log listener are removed here.
  if (attached_) {
    world_.removeObserver(&observer_);
    log::removeListener(logListener_);
  }
}

void Timeline::detach() {
  // Makes a second call harmless, and clearing attached_ keeps the destructor from removing the
  // same listeners again.
  if (!attached_) return;
  attached_ = false;
  world_.removeObserver(&observer_);
  log::removeListener(logListener_);
  if (auto* record = world_.findSystem<CallRecord>()) record->removeListener(recordListener_);
  // Replacing the pointer lets the old one expire, so lock() in the prefs listener yields null and
  // it returns early. Entries already collected stay readable.
  self_ = std::make_shared<Timeline*>(this);  // orphans the prefs listener
}

void Timeline::attachPrefs(Prefs& prefs) {
  std::weak_ptr<Timeline*> weak = self_;
  prefs.setWriteListener([weak](std::string_view key, double value, bool isFloat) {
    auto self = weak.lock();
    if (!self) return;
    // The value arrives as a double. Narrowing it back to float prints a stored 0.1f as "0.1"
    // rather than "0.10000000149011612"; whole numbers print without a fraction.
    if (isFloat)
      (*self)->record(timeline_kind::prefs,
                      fmt::format("{} = {} (float)", key, static_cast<float>(value)));
    else
      (*self)->record(timeline_kind::prefs, fmt::format("{} = {}", key, static_cast<long long>(value)));
  });
}

void Timeline::setIgnored(std::string_view kind, bool ignored) {
  if (ignored) ignored_.emplace(kind);
  else if (auto it = ignored_.find(kind); it != ignored_.end()) ignored_.erase(it);
}

void Timeline::record(std::string_view kind, std::string text) {
  // Off the main thread only foreign_ is touched, under its lock. The entries, the runs and the
  // world's clock are left to the main thread.
  if (std::this_thread::get_id() != mainThread_) {
    std::lock_guard lock(foreignMutex_);
    foreign_.emplace_back(std::string(kind), std::move(text));
    return;
  }
  // Queued entries go in first, so they stand ahead of this one. They are stamped with the time
  // they are drained, not the time they were sent.
  drainForeign();
  add(kind, std::move(text));
}

void Timeline::add(std::string_view kind, std::string text) {
  // The filter applies when an entry is added, so a queued entry is judged by the kinds ignored
  // when it is drained.
  if (ignored_.find(kind) != ignored_.end()) return;
  // At 500000 entries the oldest 250000 are dropped together. dropped_ counts them so that
  // positions handed to since() keep their meaning.
  if (entries_.size() >= kMaxEntries) {
    const std::size_t drop = kMaxEntries / 2;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  const TimeState& t = world_.time();
  entries_.push_back(TimelineEntry{t.time, t.realtime, t.frameCount, std::string(kind), std::move(text)});
}

void Timeline::drainForeign() {
  std::vector<std::pair<std::string, std::string>> batch;
  {
    std::lock_guard lock(foreignMutex_);
    if (foreign_.empty()) return;
    // Swapping the queue out keeps the lock short: other threads can go on queueing while the
    // batch is added.
    batch.swap(foreign_);
  }
  for (auto& [kind, text] : batch) add(kind, std::move(text));
}

// Brings in queued entries even when the main thread itself records nothing.
void Timeline::realtime(World& /*world*/, double /*realDelta*/) { drainForeign(); }

void Timeline::change(std::string_view kind, std::string_view key, std::string text) {
  if (loading_) return;
  const TimeState& t = world_.time();
  std::string full = fmt::format("{}:{}", kind, key);
  auto it = runs_.find(full);
  // A key not seen before, or one quiet for longer than kQuietSeconds, starts a new run whose
  // first value is written at once.
  if (it == runs_.end() || t.time - it->second.lastTime > kQuietSeconds) {
    if (it == runs_.end()) it = runs_.emplace(std::move(full), Run{}).first;
    Run& fresh = it->second;
    // The previous run's last value may still be held if no endFrame() came in between; it has to
    // be written before the new run's first value to keep their order.
    if (fresh.held) add(fresh.held->first, std::move(fresh.held->second));
    fresh.held.reset();
    record(kind, std::move(text));
  } else {
    Run& r = it->second;
    // Remembers whether the latest two changes came close together. endFrame() may then close the
    // run after the shorter kSteadyGap.
    r.steady = t.time - r.lastTime <= kSteadyGap;
    // Each new value replaces the held one. A fade reported as 0.90, 0.50 and 0.00 in quick
    // succession writes 0.90 now and 0.00 when the run ends; 0.50 is never written.
    r.held.emplace(std::string(kind), std::move(text));
  }
  it->second.lastFrame = t.frameCount;
  it->second.lastTime = t.time;
}

void Timeline::endFrame(World& /*world*/) {
  if (runs_.empty()) return;
  const TimeState& t = world_.time();
  for (auto it = runs_.begin(); it != runs_.end();) {
    Run& r = it->second;
    const double since = t.time - r.lastTime;
    const bool quiet = since > kQuietSeconds;
    // A run that changed in this very frame is still going, so its value stays held. Gaps are
    // measured in t.time, not t.realtime, and the entry carries the time of this frame rather than
    // that of the last change.
    if (r.lastFrame != t.frameCount && r.held && (quiet || (r.steady && since > kSteadyGap))) {
      add(r.held->first, std::move(r.held->second));
      r.held.reset();
    }
    // The run outlives its written value until it is quiet, so a change soon afterwards is held
    // again instead of starting a new run.
    if (!r.held && quiet)
      it = runs_.erase(it);
    else
      ++it;
  }
}

// Writes the held values but keeps the runs, so further changes soon afterwards still count as
// part of them.
void Timeline::flushChanges() {
  for (auto& [key, r] : runs_)
    if (r.held) {
      add(r.held->first, std::move(r.held->second));
      r.held.reset();
    }
}

void Timeline::sceneUnloading(World& /*world*/, Scene& /*scene*/) {
  // Has to come before the clear, which would lose the held values. With the runs gone, an object
  // with the same path in the next scene starts afresh.
  flushChanges();
  runs_.clear();
  loading_ = true;
}
void Timeline::sceneLoaded(World& /*world*/, Scene& /*scene*/) { loading_ = false; }

void Timeline::textSet(std::string_view where, std::string_view value) {
  record(timeline_kind::text, fmt::format("{}: {}", where, value));
}

void Timeline::spriteSet(std::string_view where, std::string_view spriteName) {
  record(timeline_kind::sprite, fmt::format("{}: {}", where, spriteName));
}

void Timeline::soundStarted(std::string_view where, std::string_view clip, float effectiveVolume) {
  record(timeline_kind::sound, fmt::format("{} play {} volume={:.2f}", where, clip, effectiveVolume));
}

void Timeline::soundPaused(std::string_view where, std::string_view clip) {
  record(timeline_kind::sound, fmt::format("{} pause {}", where, clip));
}

void Timeline::soundStopped(std::string_view where, std::string_view clip) {
  record(timeline_kind::sound, fmt::format("{} stop {}", where, clip));
}

void Timeline::clicked(std::string_view where) { record(timeline_kind::click, std::string(where)); }

void Timeline::inputEvent(std::string_view what) { record(timeline_kind::input, std::string(what)); }

void Timeline::Observer::activeChanged(GameObject& object, bool nowActive) {
  // Objects switched on or off while a scene loads are left out.
  if (timeline_.loading_) return;
  timeline_.record(timeline_kind::active, object.path() + (nowActive ? " on" : " off"));
}

void Timeline::Observer::sceneLoaded(const Scene& scene) {
  timeline_.record(timeline_kind::scene, fmt::format("{} (index {})", scene.name, scene.index));
}

void Timeline::Observer::timeScaleChanged(float scale) {
  timeline_.record(timeline_kind::timescale, fmt::format("{}", scale));
}

void Timeline::Observer::appCovered(bool covered) {
  timeline_.record(timeline_kind::app, covered ? "covered" : "uncovered");
}

std::vector<TimelineEntry> Timeline::since(std::size_t index) const {
  // The index counts every entry ever added, dropped ones included. With 250000 dropped, 250010
  // starts at position 10 of those kept, and 100 starts at the oldest kept entry.
  const std::size_t from = index <= dropped_ ? 0 : index - dropped_;
  if (from >= entries_.size()) return {};
  return std::vector<TimelineEntry>(entries_.begin() + static_cast<std::ptrdiff_t>(from), entries_.end());
}

std::vector<TimelineEntry> Timeline::ofKind(std::string_view kind) const {
  std::vector<TimelineEntry> out;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(out),
               [&](const TimelineEntry& e) { return e.kind == kind; });
  return out;
}

std::vector<TimelineEntry> Timeline::last(std::size_t n) const {
  const std::size_t count = std::min(n, entries_.size());
  return std::vector<TimelineEntry>(entries_.end() - static_cast<std::ptrdiff_t>(count), entries_.end());
}

bool Timeline::contains(std::string_view kind, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const TimelineEntry& e) {
    // An empty kind matches every entry, and the text need only occur somewhere within the entry's
    // text.
    return (kind.empty() || e.kind == kind) && e.text.find(text) != std::string::npos;
  });
}

std::string Timeline::format(const TimelineEntry& entry) {
  // Escaping keeps each entry on one line, and the padding lines up the columns: a time of 12.5
  // prints as "  12.50s".
  return fmt::format("{:7.2f}s  {:<10} {}", entry.gameTime, escaped(entry.kind), escaped(entry.text));
}

std::string Timeline::print(std::string_view kind) const {
  std::string out;
  for (const auto& e : entries_) {
    if (!kind.empty() && e.kind != kind) continue;
    out += format(e);
    out += '\n';
  }
  return out;
}

}  // namespace platform

/*
 * Queues dependency checks on the main thread, runs each due one on its own worker, and gates
 * events on the result. Flags, events and notes shared with workers sit behind one mutex. Workers
 * never touch the call record: their notes wait in a list that the main thread empties.
 */
#include "platform/services/EventAnalytics.h"

#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"

namespace platform {
namespace {

constexpr std::size_t kMaxEvents = 100000;

const char* statusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "disabled";
    case DependencyStatus::UnavailableInvalid: return "invalid";
    case DependencyStatus::UnavailableMissing: return "missing";
    case DependencyStatus::UnavailablePermission: return "permission";
    case DependencyStatus::UnavailableUpdating: return "updating";
    case DependencyStatus::UnavailableOther: return "other";
  }
  return "?";
}

}  // namespace

EventAnalytics::EventAnalytics(World& world)
    : world_(world),
      record_(world.system<CallRecord>()),
      device_(world.system<Device>()),
      mainThread_(std::this_thread::get_id()) {}

EventAnalytics::~EventAnalytics() { joinWorkers(); }

// Call without holding mutex_: a worker needs that lock to finish, so joining under it would hang.
void EventAnalytics::joinWorkers() {
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

void EventAnalytics::checkAndFixDependenciesAsync(DependencyCallback callback) {
  note("analytics.dependencies check");
  // Delay and status are fixed here, so a later setConfig does not alter a check already queued.
  checks_.push_back(Check{world_.time().realtime + config_.checkDelay, config_.status,
                          std::move(callback)});
}

AnalyticsApp EventAnalytics::defaultApp() const {
  std::lock_guard lock(mutex_);
  return AnalyticsApp{"default", appId_};
}

void EventAnalytics::setCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    if (collection_ == enabled) return;
    collection_ = enabled;
  }
  note(enabled ? "analytics.collection on" : "analytics.collection off");
}

bool EventAnalytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collection_;
}

void EventAnalytics::logEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  std::string text = "event " + std::string(name);
  for (const auto& p : params) text += " " + p.name + "=" + p.value;
  const char* dropped = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!available_) dropped = "not ready";
    else if (!collection_) dropped = "collection off";
    else {
      // With 100000 events stored, the oldest 50000 go and the new one makes 50001, so the costly
      // shift is rare.
      if (events_.size() >= kMaxEvents) events_.erase(events_.begin(),
                      events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
      events_.push_back(text);
    }
  }
  // Runs after the lock is released, since note() may take it. substr(6) cuts the leading "event
  // ", so "event open k=1" is recorded as "analytics.dropped open k=1 reason=not ready".
  note(dropped ? "analytics.dropped " + text.substr(6) + " reason=" + dropped : "analytics." + text);
}

std::vector<std::string> EventAnalytics::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void EventAnalytics::note(std::string text) {
  if (std::this_thread::get_id() == mainThread_) {
    // Waiting worker notes go first, so they are recorded ahead of this later one.
    flushNotes();
    record_.add("analytics", std::move(text));
    return;
  }
  std::lock_guard lock(mutex_);
  notes_.push_back(std::move(text));
}

void EventAnalytics::flushNotes() {
  std::vector<std::string> notes;
  {
    std::lock_guard lock(mutex_);
    notes.swap(notes_);
  }
  for (auto& n : notes) record_.add("analytics", std::move(n));
}

void EventAnalytics::realtime(World& world, double /*realDelta*/) {
  joinWorkers();
  flushNotes();
  if (checks_.empty()) return;
  const double now = world.time().realtime;
  std::vector<Check> due;
  for (auto it = checks_.begin(); it != checks_.end();) {
    // The small tolerance absorbs rounding: a check due at 2.0 also runs at 1.9999995.
    if (it->due <= now + 1e-6) {
      due.push_back(std::move(*it));
      it = checks_.erase(it);
    } else {
      ++it;
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Set before any worker starts, so a callback that asks for defaultApp() gets the identifier.
    appId_ = device_.applicationIdentifier();
  }
  for (Check& check : due) {
    workers_.emplace_back([this, status = check.status, callback = std::move(check.callback)] {
      {
        std::lock_guard lock(mutex_);
        if (status == DependencyStatus::Available) available_ = true;
        notes_.push_back(std::string("analytics.dependencies status=") + statusName(status));
      }
      // Called outside the lock because it may use setCollectionEnabled or logEvent, which lock
      // again. available_ is already set, so events it logs are not dropped as not ready.
      if (callback) callback(status);
      completed_.fetch_add(1, std::memory_order_acq_rel);
    });
    // Joining inside the loop makes the callbacks of several due checks run one after another.
    if (!config_.overlapFrame) {
      joinWorkers();
      flushNotes();
    }
  }
}

}  // namespace platform

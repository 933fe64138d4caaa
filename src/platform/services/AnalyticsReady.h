#pragma once
// The hand-over from the first analytics client's worker thread to the game. The
// completion stores the status and, when the dependencies are available, the app
// handle, and only then publishes with a release store of an atomic flag; the main
// thread reads the flag with an acquire load before it reads anything else. Nothing else
// is shared, so no lock is needed and the game never sees a half-written handle.
//
// The state is shared with the completion, so the helper may die (with the component
// that owns it) before the worker has finished.

#include "platform/services/EventAnalytics.h"

#include <atomic>
#include <memory>

namespace platform {

class AnalyticsReady {
 public:
  AnalyticsReady() : state_(std::make_shared<State>()) {}

  // The callback for checkAndFixDependenciesAsync. When available it also turns the
  // client's collection on (thread-safe). It must not log: the log is main-thread only.
  EventAnalytics::DependencyCallback completion(EventAnalytics& client) const;

  bool done() const { return state_->done.load(std::memory_order_acquire); }
  bool isReady() const { return done() && state_->status == DependencyStatus::Available; }
  // UnavailableOther until done().
  DependencyStatus status() const {
    return done() ? state_->status : DependencyStatus::UnavailableOther;
  }
  // Valid once isReady(); empty before.
  const AnalyticsApp& app() const;

 private:
  struct State {
    AnalyticsApp app;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::atomic<bool> claimed{false};  // a completion handed to two checks writes once
    std::atomic<bool> done{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform

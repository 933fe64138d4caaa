/*
 * The callback holds its own share of the state, but only a reference to the client, which must
 * outlive it.
 */
#include "platform/services/AnalyticsReady.h"

namespace platform {

EventAnalytics::DependencyCallback AnalyticsReady::completion(EventAnalytics& client) const {
  return [state = state_, &client](DependencyStatus status) {
    if (state->claimed.exchange(true, std::memory_order_acq_rel)) return;
    // The handle is copied before done is set, because app() later returns a reference without
    // locking.
    if (status == DependencyStatus::Available) {
      state->app = client.defaultApp();
      client.setCollectionEnabled(true);
    }
    state->status = status;
    state->done.store(true, std::memory_order_release);
  };
}

const AnalyticsApp& AnalyticsReady::app() const {
  static const AnalyticsApp kNone{};
  return isReady() ? state_->app : kNone;
}

}  // namespace platform

#pragma once
// The first analytics client, simulated: an asynchronous dependency check whose
// completion runs on a real worker thread, then named events. Events are collected only
// once a check has found the dependencies available and while collection is enabled;
// others are dropped (and recorded as dropped). logEvent, setCollectionEnabled and
// defaultApp are thread-safe, so a completion may call them from the worker.
//
// When the check runs: in the first realtime tick at or after the configured delay. See
// EventAnalyticsConfig::overlapFrame for whether the main thread waits for it there.
// The destructor joins every worker; checks not started by then are never delivered.

#include "platform/core/World.h"
#include "platform/services/ServiceConfig.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class CallRecord;
class Device;

struct AnalyticsApp {
  std::string name;
  std::string appId;
};

struct AnalyticsParam {
  std::string name;
  std::string value;
};

class EventAnalytics final : public System {
 public:
  // Built on first use: with the default EventAnalyticsConfig, where the dependencies are there.
  static constexpr bool kBuiltOnFirstUse = true;

  using DependencyCallback = std::function<void(DependencyStatus)>;

  explicit EventAnalytics(World& world);
  ~EventAnalytics() override;
  EventAnalytics(const EventAnalytics&) = delete;
  EventAnalytics& operator=(const EventAnalytics&) = delete;

  // Main thread.
  void setConfig(const EventAnalyticsConfig& config) { config_ = config; }
  const EventAnalyticsConfig& config() const { return config_; }
  // Each call delivers its callback exactly once, on a worker thread.
  void checkAndFixDependenciesAsync(DependencyCallback callback);

  // Any thread.
  AnalyticsApp defaultApp() const;
  void setCollectionEnabled(bool enabled);
  bool collectionEnabled() const;
  void logEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {});
  std::vector<std::string> events() const;  // collected events, "event NAME k=v ..."
  int checksCompleted() const { return completed_.load(std::memory_order_acquire); }

  void realtime(World& world, double realDelta) override;

 private:
  struct Check {
    double due;
    DependencyStatus status;
    DependencyCallback callback;
  };
  void note(std::string text);  // to the record now on the main thread, else at the next tick
  void flushNotes();
  void joinWorkers();

  World& world_;
  CallRecord& record_;
  Device& device_;
  const std::thread::id mainThread_;
  EventAnalyticsConfig config_;
  std::vector<Check> checks_;
  std::vector<std::thread> workers_;

  mutable std::mutex mutex_;  // guards what follows
  bool available_ = false;
  bool collection_ = false;
  std::string appId_;
  std::vector<std::string> events_;
  std::vector<std::string> notes_;
  std::atomic<int> completed_{0};
};

}  // namespace platform

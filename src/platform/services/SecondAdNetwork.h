#pragma once
// The second advert network, simulated: initialise with a game identifier, load and
// show placements. On (the default) it is supported, initialises, fills every load and
// shows a loaded placement once for the configured length, covering the app; off, it
// is not supported and every request fails. Answers come on the main thread in a later
// realtime tick. Calls and outcomes are recorded (kind "ad", lines "second.*").
//
// Callbacks should capture handles (Ref), not raw component pointers.

#include "platform/core/World.h"
#include "platform/device/RealTimeQueue.h"
#include "platform/services/ServiceConfig.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace platform {

class CallRecord;
class Device;
class ScreenCover;

struct SecondInitCallbacks {
  std::function<void()> onComplete;
  std::function<void(const std::string& error)> onFailed;
};

struct SecondLoadCallbacks {
  std::function<void(const std::string& placement)> onLoaded;
  std::function<void(const std::string& placement, const std::string& error)> onFailed;
};

struct SecondShowCallbacks {
  std::function<void(const std::string& placement)> onStart;
  std::function<void(const std::string& placement)> onClick;
  std::function<void(const std::string& placement, const std::string& error)> onFailure;
  std::function<void(const std::string& placement, ShowCompletion completion)> onComplete;
};

class SecondAdNetwork final : public System {
 public:
  // Built on first use: on, with the default SecondNetworkConfig.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit SecondAdNetwork(World& world);
  ~SecondAdNetwork() override;

  void setConfig(const SecondNetworkConfig& config) { config_ = config; }
  const SecondNetworkConfig& config() const { return config_; }

  bool isSupported() const { return config_.enabled; }
  bool isInitialized() const { return initialized_; }
  void initialize(std::string gameId, bool testMode, SecondInitCallbacks callbacks);
  void load(std::string placement, SecondLoadCallbacks callbacks);
  // Needs the network initialised and the placement loaded; a show uses the load up.
  void show(std::string placement, SecondShowCallbacks callbacks);
  bool isLoaded(const std::string& placement) const { return loaded_.count(placement) > 0; }
  // The player taps the placement that is showing; false when none is.
  bool clickShowing();

  void realtime(World& world, double realDelta) override;

 private:
  void add(std::string text);
  double now() const;

  World& world_;
  CallRecord& record_;
  Device& device_;
  ScreenCover& cover_;
  RealTimeQueue timers_;
  SecondNetworkConfig config_;
  bool initialized_ = false;
  std::set<std::string> loaded_;
  std::string showing_;
  std::shared_ptr<SecondShowCallbacks> showingCallbacks_;
};

}  // namespace platform

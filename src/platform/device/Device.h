#pragma once
// The device the game runs on, simulated: network reachability and ping, links,
// vibration, quitting, screen, sleep and frame-rate settings, platform and application
// identity, and app pause. Every request is recorded in the world's CallRecord.
//
// The screen size here is the device's own copy; the render and UI layers may keep
// their own and should be fed from this one when they start.

#include "platform/core/World.h"
#include "platform/device/Reachability.h"
#include "platform/device/RealTimeQueue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CallRecord;

namespace device_detail {
struct PingState;
}

// One ping request. It becomes done after the configured latency in real seconds,
// counted from the request, in a realtime tick (never inside the ping call). With no
// reply (no reachable network, or the latency set to none) it never becomes done and
// its time stays -1, as a real ping that gets no answer: callers bound the wait with
// their own timeout. A default-constructed Ping is one that never answers.
class Ping {
 public:
  Ping() = default;
  bool isDone() const;
  // Round trip in whole milliseconds once done; -1 before and for no reply.
  int time() const;

 private:
  friend class Device;
  explicit Ping(std::shared_ptr<device_detail::PingState> state) : state_(std::move(state)) {}
  std::shared_ptr<device_detail::PingState> state_;
};

enum class SleepTimeout : std::uint8_t { SystemSetting, NeverSleep };

class Device final : public System {
 public:
  // Built on first use: a reachable local network with a 0.05 s ping, the defaults below.
  static constexpr bool kBuiltOnFirstUse = true;

  static constexpr int kDesktopAuthoring = 0;
  static constexpr int kDevicePlatform = 1;

  explicit Device(World& world);
  ~Device() override;

  // Network.
  Reachability reachability() const { return reachability_; }
  void setReachability(Reachability reachability);
  Ping ping(std::string_view host);
  // nullopt: pings get no reply.
  void setPingLatency(std::optional<double> seconds);
  std::optional<double> pingLatency() const { return pingLatency_; }

  // Opens only http and https addresses; anything else is refused with a log line.
  // Returns whether the link was opened.
  bool openUrl(std::string_view url);
  // Whether openUrl() would open the link; `scheme` gets its scheme when it has a
  // well-formed one (for a refusal that names it without echoing the link).
  static bool isWebAddress(std::string_view url, std::string& scheme);
  const std::vector<std::string>& openedUrls() const { return opened_; }

  void vibrate();
  int vibrationCount() const { return vibrations_; }

  void quit();
  bool quitRequested() const { return quit_; }

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void setScreenSize(int width, int height);  // each at least 1

  SleepTimeout sleepTimeout() const { return sleep_; }
  void setSleepTimeout(SleepTimeout timeout);

  // -1: the platform's default rate.
  int targetFrameRate() const { return frameRate_; }
  void setTargetFrameRate(int framesPerSecond);

  int platformCode() const { return platform_; }
  void setPlatformCode(int code) { platform_ = code; }
  bool isDesktopAuthoring() const { return platform_ == kDesktopAuthoring; }

  const std::string& applicationIdentifier() const { return appId_; }
  void setApplicationIdentifier(std::string identifier) { appId_ = std::move(identifier); }

  // The app going to the background and back; repeated calls with the same value do
  // nothing. Delivers onApplicationPause to the world's components.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  void realtime(World& world, double realDelta) override;

 private:
  World& world_;
  CallRecord& record_;
  RealTimeQueue timers_;
  Reachability reachability_ = Reachability::ViaLocalNetwork;
  std::optional<double> pingLatency_ = 0.05;
  std::vector<std::string> opened_;
  int vibrations_ = 0;
  bool quit_ = false;
  int width_ = 1920;
  int height_ = 1080;
  SleepTimeout sleep_ = SleepTimeout::SystemSetting;
  int frameRate_ = -1;
  int platform_ = kDevicePlatform;
  std::string appId_ = "com.example.horsegame";
  bool paused_ = false;
};

}  // namespace platform

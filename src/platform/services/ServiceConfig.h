#pragma once
// How the simulated device network and services behave: plain data, set from code, from
// the command line (`--network none`) and from scenario lines
// (`ads consent=denied rewarded=nofill`) through ServiceConfig::apply. Delays and
// advert lengths are real (unscaled) seconds.

#include "platform/content/Enum.h"
#include "platform/device/Reachability.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

enum class ConsentOutcome : std::uint8_t { Granted, Denied, Error };

struct ConsentConfig {
  ConsentOutcome outcome = ConsentOutcome::Granted;
  std::string errorText = "Consent information is unavailable";
  // The player decided in an earlier run: ads may be requested (unless denied) from the
  // start, and no form is shown.
  bool knownFromEarlierRun = false;
  double infoDelay = 0.1;  // requestInfoUpdate to its answer
  double formDelay = 0.5;  // a shown form to the player's choice
};

enum class AdFill : std::uint8_t { Fill, NoFill, LoadError };

struct BannerConfig {
  AdFill fill = AdFill::Fill;
  std::string loadError = "Network error";
  double loadDelay = 0.5;
};

struct FullScreenConfig {
  AdFill fill = AdFill::Fill;
  std::string loadError = "Network error";
  bool failShow = false;
  std::string showError = "The advert could not be shown";
  bool closeEarly = false;  // the player closes it before any reward
  double length = 5.0;      // how long a shown advert covers the app
  double loadDelay = 0.5;
};

struct AdSdkConfig {
  double initDelay = 0.25;
  BannerConfig banner;
  FullScreenConfig interstitial;
  FullScreenConfig rewarded;
  FullScreenConfig appOpen;
  double rewardAmount = 10.0;
  std::string rewardType = "coins";
  std::int64_t paidValueMicros = 1000;
  std::string paidCurrency = "USD";
};

enum class ShowCompletion : std::uint8_t { Completed, Skipped };

struct SecondNetworkConfig {
  bool enabled = true;  // off: not supported on the device; everything fails
  double initDelay = 0.25;
  double loadDelay = 0.5;
  double length = 5.0;
  ShowCompletion completion = ShowCompletion::Completed;
};

// Status 0 means the first analytics client's dependencies are there.
HG_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
        UnavailablePermission, UnavailableUpdating, UnavailableOther);

struct EventAnalyticsConfig {
  DependencyStatus status = DependencyStatus::Available;
  double checkDelay = 0.0;
  // false: the main thread waits for the worker in the realtime tick where the check
  // completes, so runs are reproducible and a completion that logs cannot race the frame.
  // true: the worker runs alongside the following frame and is joined at the next tick;
  // a completion must then touch only thread-safe state (see AnalyticsReady).
  bool overlapFrame = false;
};

struct ServiceConfig {
  Reachability network = Reachability::ViaLocalNetwork;
  std::optional<double> pingLatency = 0.05;  // nullopt: pings get no reply
  ConsentConfig consent;
  AdSdkConfig ads;
  SecondNetworkConfig second;
  EventAnalyticsConfig analytics;

  // One setting by name. Keys and values:
  //   network=none|carrier|lan        ping=SECONDS|none
  //   consent=granted|denied|error:TEXT                consentknown=0|1
  //   interstitial|rewarded|appopen=fill|nofill|loadfail|failshow|closeearly
  //   banner=fill|nofill|loadfail     second=on|off|skip
  //   length=SECONDS (every full-screen format and the second network)
  //   loaddelay=SECONDS  initdelay=SECONDS  consentdelay=SECONDS  formdelay=SECONDS
  //   analytics=available|unavailable
  // SECONDS is a number in [0, 86400], optionally followed by "s". On failure nothing
  // changes and `error` says why.
  bool apply(std::string_view key, std::string_view value, std::string& error);
  // Whitespace-separated key=value tokens, all or nothing.
  bool applyAll(std::string_view tokens, std::string& error);
  static std::vector<std::string_view> keys();

  // Pushes the settings into the world's device and services (creating them).
  void applyTo(World& world) const;
};

}  // namespace platform

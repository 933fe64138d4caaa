#pragma once
// The advert SDK, simulated and deterministic: initialisation, banners, interstitial,
// rewarded and app-open adverts. Timers count real time in the realtime phase, so they
// run while an advert covers the app. Fill, failures, lengths and delays come from
// AdSdkConfig. Loads fail with "Network unreachable" while the device has no network.
// Every call and every outcome is recorded in the world's CallRecord (kind "ad").
//
// Callbacks should capture handles (Ref) rather than raw component pointers: an answer
// may arrive after the component that asked is gone.

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"
#include "platform/services/BannerView.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/ServiceConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AdSdk final : public System {
 public:
  // Built on first use: with the default AdSdkConfig, where every advert fills.
  static constexpr bool kBuiltOnFirstUse = true;

  template <class Ad>
  using Loaded = std::function<void(std::shared_ptr<Ad>)>;

  explicit AdSdk(World& world);
  ~AdSdk() override;

  void setConfig(const AdSdkConfig& config);
  const AdSdkConfig& config() const;

  // Events always come on the main thread here; the setting is only recorded.
  void setEventsOnMainThread(bool onMainThread);
  void initialize(std::function<void(const AdInitStatus&)> onDone);
  bool isInitialized() const;

  // Runs fn on the main thread during a later frame (the input phase). Thread-safe.
  void runOnMainThread(std::function<void()> fn);

  std::shared_ptr<BannerView> createBanner(std::string unit, BannerSize size,
                                           BannerPosition position);
  void loadInterstitial(std::string unit, Loaded<InterstitialAd> onLoaded, AdErrorHandler onFailed);
  void loadRewarded(std::string unit, Loaded<RewardedAd> onLoaded, AdErrorHandler onFailed);
  void loadAppOpen(std::string unit, Loaded<AppOpenAd> onLoaded, AdErrorHandler onFailed);

  // Banners made and not destroyed (and still held by someone).
  std::vector<std::shared_ptr<BannerView>> banners() const;
  bool fullScreenShowing() const;
  // The player taps the full-screen advert that is open; false when none is.
  bool clickShowing();

  void realtime(World& world, double realDelta) override;
  void input(World& world) override;

 private:
  std::shared_ptr<ad_detail::AdCore> core_;
  MainThreadQueue mainThread_;
};

}  // namespace platform

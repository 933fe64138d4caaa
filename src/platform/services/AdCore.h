#pragma once
// The SDK's shared state. Adverts and banners hold it weakly, so one that outlives its
// world (a class-wide field) finds it gone and does nothing. Private to the SDK.

#include "platform/core/World.h"
#include "platform/device/RealTimeQueue.h"
#include "platform/services/AdTypes.h"
#include "platform/services/ServiceConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class BannerView;
class CallRecord;
class Device;
class FullScreenAd;
class ScreenCover;

namespace ad_detail {

inline constexpr const char* kNetworkUnreachable = "Network unreachable";
inline constexpr const char* kNoFill = "No fill";
inline constexpr const char* kAlreadyShown = "The advert has already been shown";
inline constexpr const char* kAnotherShowing = "Another full-screen advert is showing";

struct AdCore : std::enable_shared_from_this<AdCore> {
  AdCore(World& w, CallRecord& r, Device& d, ScreenCover& c)
      : world(w), record(r), device(d), cover(c) {}

  World& world;
  CallRecord& record;
  Device& device;
  ScreenCover& cover;
  RealTimeQueue timers;
  AdSdkConfig config;
  int nextId = 1;
  bool initialized = false;
  std::vector<std::weak_ptr<BannerView>> banners;
  std::shared_ptr<FullScreenAd> showing;

  double now() const { return world.time().realtime; }
  void add(std::string text);
  const FullScreenConfig& configFor(AdFormat format) const;
  // Empty when the request fills.
  std::string loadError(AdFill fill, const std::string& configured) const;
  static AdKey key() { return AdKey{}; }

  template <class Ad>
  void load(AdFormat format, std::string unit, std::function<void(std::shared_ptr<Ad>)> onLoaded,
            AdErrorHandler onFailed);
  std::shared_ptr<BannerView> createBanner(std::string unit, BannerSize size, BannerPosition pos);
  void loadBanner(BannerView& banner);
  void show(FullScreenAd& ad, AdRewardHandler onReward);
};

}  // namespace ad_detail
}  // namespace platform

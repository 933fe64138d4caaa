#pragma once
// Full-screen adverts: interstitial, rewarded and app-open, loaded through AdSdk. Each
// advert shows once; a second show fails with a failed-to-show event. A shown advert
// covers the app for its configured length (real time): the opened event comes when
// the cover starts, then, for a rewarded advert the player watches to the end, the
// reward, then the app is uncovered and the closed event comes. Events come on the
// main thread in a realtime tick; none come after destroy(), though a cover that has
// started still ends on time.

#include "platform/services/AdTypes.h"

#include <memory>
#include <string>

namespace platform {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  struct Events {
    std::function<void()> opened;
    std::function<void()> closed;
    AdErrorHandler failedToShow;
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
  };
  Events events;

  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd();

  // Loaded, not yet shown, not destroyed, and its SDK still there.
  bool canShow() const;
  void destroy();
  bool isDestroyed() const { return destroyed_; }
  bool wasShown() const { return shown_; }

  AdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }
  int id() const { return id_; }
  const std::string& responseInfo() const { return response_; }

 protected:
  FullScreenAd(std::weak_ptr<ad_detail::AdCore> core, AdFormat format, std::string unit, int id);
  void showWith(AdRewardHandler onReward);

 private:
  friend struct ad_detail::AdCore;
  std::weak_ptr<ad_detail::AdCore> core_;
  AdFormat format_;
  std::string unit_;
  std::string response_;
  int id_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(AdKey, std::weak_ptr<ad_detail::AdCore> core, std::string unit, int id)
      : FullScreenAd(std::move(core), AdFormat::Interstitial, std::move(unit), id) {}
  void show() { showWith(nullptr); }
};

class AppOpenAd final : public FullScreenAd {
 public:
  AppOpenAd(AdKey, std::weak_ptr<ad_detail::AdCore> core, std::string unit, int id)
      : FullScreenAd(std::move(core), AdFormat::AppOpen, std::move(unit), id) {}
  void show() { showWith(nullptr); }
};

class RewardedAd final : public FullScreenAd {
 public:
  RewardedAd(AdKey, std::weak_ptr<ad_detail::AdCore> core, std::string unit, int id)
      : FullScreenAd(std::move(core), AdFormat::Rewarded, std::move(unit), id) {}
  // onReward runs at most once, before the closed event, and only when the player
  // watched to the end.
  void show(AdRewardHandler onReward) { showWith(std::move(onReward)); }
};

}  // namespace platform

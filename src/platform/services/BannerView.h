#pragma once
// A banner made by AdSdk::createBanner. It is visible unless hidden, and shows an
// advert once loaded. Events come on the main thread in a later realtime tick; none
// come after destroy(). Calls on a destroyed banner, or after its SDK is gone, are
// ignored with a warning.

#include "platform/services/AdTypes.h"

#include <memory>
#include <string>

namespace platform {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  struct Events {
    std::function<void()> loaded;
    AdErrorHandler failedToLoad;
    std::function<void()> impression;
    std::function<void(const AdValue&)> paid;
    std::function<void()> clicked;
  };
  Events events;

  BannerView(AdKey key, std::weak_ptr<ad_detail::AdCore> core, int id, std::string unit,
             BannerSize size, BannerPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void load();  // a plain request; a second load replaces the advert when it arrives
  void show();
  void hide();
  void destroy();

  bool isLoaded() const { return loaded_; }
  bool isVisible() const { return visible_; }
  bool isShowing() const { return loaded_ && visible_ && !destroyed_; }
  bool isDestroyed() const { return destroyed_; }
  int id() const { return id_; }
  const std::string& unit() const { return unit_; }
  BannerSize size() const { return size_; }
  BannerPosition position() const { return position_; }

 private:
  friend struct ad_detail::AdCore;
  bool usable(const char* what) const;
  std::string describe() const;

  std::weak_ptr<ad_detail::AdCore> core_;
  int id_;
  std::string unit_;
  BannerSize size_;
  BannerPosition position_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
};

}  // namespace platform

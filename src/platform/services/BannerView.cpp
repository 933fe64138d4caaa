/*
 * Keeps a banner's visibility and destroyed flags and passes loads and call records to the shared
 * core. The core is held weakly, so a banner the game keeps does not keep the SDK alive. Loading,
 * showing and hiding are refused once either is gone, while destroying still works without the
 * core.
 */
#include "platform/services/BannerView.h"

#include "platform/core/Log.h"
#include "platform/services/AdCore.h"

namespace platform {

BannerView::BannerView(AdKey, std::weak_ptr<ad_detail::AdCore> core, int id, std::string unit,
                       BannerSize size, BannerPosition position)
    : core_(std::move(core)), id_(id), unit_(std::move(unit)), size_(size), position_(position) {}

std::string BannerView::describe() const {
  return "unit=" + unit_ + " id=" + std::to_string(id_);
}

bool BannerView::usable(const char* what) const {
  if (destroyed_) {
    log::warningf("Banner {} was destroyed; {} ignored", id_, what);
    return false;
  }
  if (core_.expired()) {
    log::warningf("Banner {}: the advert service is gone; {} ignored", id_, what);
    return false;
  }
  return true;
}

void BannerView::load() {
  if (!usable("load")) return;
  core_.lock()->loadBanner(*this);
}

void BannerView::show() {
  if (!usable("show")) return;
  visible_ = true;
  core_.lock()->add("banner.show " + describe());
}

void BannerView::hide() {
  if (!usable("hide")) return;
  visible_ = false;
  core_.lock()->add("banner.hide " + describe());
}

void BannerView::destroy() {
  // A repeat call stops here, so the destroy record is written at most once.
  if (destroyed_) return;
  destroyed_ = true;
  if (auto core = core_.lock()) core->add("banner.destroy " + describe());
}

}  // namespace platform

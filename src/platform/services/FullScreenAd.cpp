/*
 * Keeps an advert's shown and destroyed flags, which are set once and not cleared, and passes
 * showing on to the core; the link is weak, so an advert may outlive its SDK and then only warns.
 */
#include "platform/services/FullScreenAd.h"

#include "platform/core/Log.h"
#include "platform/services/AdCore.h"

namespace platform {

FullScreenAd::FullScreenAd(std::weak_ptr<ad_detail::AdCore> core, AdFormat format,
                           std::string unit, int id)
    : core_(std::move(core)), format_(format), unit_(std::move(unit)), id_(id) {
  response_ = "simulated response: " + enumLowerName(format_) + " unit=" + unit_ +
              " id=" + std::to_string(id_);
}

FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::canShow() const { return !shown_ && !destroyed_ && !core_.expired(); }

void FullScreenAd::destroy() {
  if (destroyed_) return;
  // Set before the core is looked up, so the advert counts as destroyed even when no core is left
  // to record it.
  destroyed_ = true;
  if (auto core = core_.lock())
    core->add(enumLowerName(format_) + ".destroy unit=" + unit_ + " id=" + std::to_string(id_));
}

void FullScreenAd::showWith(AdRewardHandler onReward) {
  auto core = core_.lock();
  if (!core) {
    log::warningf("The advert service is gone; {} advert {} not shown", enumLowerName(format_), id_);
    return;
  }
  core->show(*this, std::move(onReward));
}

}  // namespace platform

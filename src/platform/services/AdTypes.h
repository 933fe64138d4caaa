#pragma once
// Small types shared by the simulated advert SDK's classes.

#include "platform/content/Enum.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

namespace ad_detail {
struct AdCore;
}

// The recorded calls name these in lower case: "appopen", "mediumrectangle", "topleft".
HG_ENUM(AdFormat, Banner, Interstitial, Rewarded, AppOpen)
HG_ENUM(BannerSize, Standard, Smart, MediumRectangle)
HG_ENUM(BannerPosition, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center)

struct AdReward {
  double amount = 0.0;
  std::string type;
};

struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

struct AdInitStatus {
  bool ready = true;
  std::string description;
};

using AdRewardHandler = std::function<void(const AdReward&)>;
using AdErrorHandler = std::function<void(const std::string& error)>;

// Only the SDK makes adverts and banner views.
class AdKey {
  friend struct ad_detail::AdCore;
  AdKey() = default;
};

}  // namespace platform

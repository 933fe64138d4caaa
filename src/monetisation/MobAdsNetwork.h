#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <functional>

namespace game {

// The one advert manager: consent, the advert networks, banners, interstitials,
// app-open and rewarded adverts. Survives scene loads.
class MobAdsNetwork : public platform::Behaviour {
 public:
  static inline platform::Ref<MobAdsNetwork> instance;
  bool AdFailScenerio = false;

  void ShowBanner();
  void HideBanner();
  void ShowCustomBanner();
  void HideCustomBanner();
  void ShowInterstitial();
  void ShowSecondInterstitial();
  void ShowAppOpenAd();
  // Success when the reward is earned (or the second network's video finished);
  // failure only when no video can be offered at all.
  void ShowRewardedAd(std::function<void()> success, std::function<void()> failure);

  static void reflect(platform::Reflector<MobAdsNetwork>& r);
};

}  // namespace game

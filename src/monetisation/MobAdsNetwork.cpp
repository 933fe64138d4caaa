#include "monetisation/MobAdsNetwork.h"

#include "platform/core/Log.h"

namespace game {

// Provisional: the advert manager's full start-up, banners and formats replace this.
void MobAdsNetwork::reflect(platform::Reflector<MobAdsNetwork>& r) {
  r.field("AdFailScenerio", &MobAdsNetwork::AdFailScenerio)
      .op("ShowBanner", &MobAdsNetwork::ShowBanner)
      .op("HideBanner", &MobAdsNetwork::HideBanner)
      .op("ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner)
      .op("HideCustomBanner", &MobAdsNetwork::HideCustomBanner)
      .op("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
      .op("ShowSecondInterstitial", &MobAdsNetwork::ShowSecondInterstitial)
      .op("ShowAppOpenAd", &MobAdsNetwork::ShowAppOpenAd);
}

void MobAdsNetwork::ShowBanner() {}
void MobAdsNetwork::HideBanner() {}
void MobAdsNetwork::ShowCustomBanner() {}
void MobAdsNetwork::HideCustomBanner() {}
void MobAdsNetwork::ShowInterstitial() {}
void MobAdsNetwork::ShowSecondInterstitial() {}
void MobAdsNetwork::ShowAppOpenAd() {}
void MobAdsNetwork::ShowRewardedAd(std::function<void()> /*success*/, std::function<void()> failure) {
  if (failure) failure();
}

}  // namespace game

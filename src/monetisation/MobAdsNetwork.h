#pragma once

#include "monetisation/AdSettings.h"

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"
#include "platform/services/AdTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AdSdk;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
class SecondAdNetwork;
struct SecondShowCallbacks;
struct SecondLoadCallbacks;
}  // namespace platform

namespace game {

HG_ENUM(AdSizes, Banner, SmartBanner);
HG_ENUM(BannerStatus, Show, Hide);
// Where a banner sits on the screen: the advert SDK's own positions.
using AdPosition = platform::BannerPosition;

// The one advert manager: consent, the two advert networks, the connectivity flag,
// banners, interstitials, app-open and rewarded adverts. Survives scene loads.
class MobAdsNetwork : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  bool AdFailScenerio = false;
  std::string hostToPing = ad_settings::kPingHost;
  float timeout = 3.0f;
  static inline std::function<void(const std::string&)> OnRewardCompleted;
  static inline platform::Ref<MobAdsNetwork> instance;
  std::shared_ptr<platform::InterstitialAd> interstitial1;
  std::shared_ptr<platform::InterstitialAd> interstitial2;
  std::shared_ptr<platform::InterstitialAd> interstitial3;
  std::shared_ptr<platform::BannerView> bannerView;
  std::shared_ptr<platform::BannerView> customBannerView;
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  std::shared_ptr<platform::AppOpenAd> appOpenAd;
  std::string PackageName;
  bool TestMode = false;
  std::string SecondNetworkIdAndroid = ad_settings::kSecondNetworkIdAndroid;
  std::string SecondNetworkIdIOS = ad_settings::kSecondNetworkIdIOS;
  std::string _gameId;
  std::string RewardedPlacementId = "Rewarded_Android";
  std::string InterstitialPlacementId = "Interstitial_Android";
  AdSizes _bannerType = AdSizes::Banner;
  AdPosition _bannerPosition = AdPosition::Bottom;
  BannerStatus statusOfBanner = BannerStatus::Show;
  std::string Unit_Banner = ad_settings::kUnitBanner;
  AdPosition _customBannerPosition = AdPosition::BottomLeft;
  BannerStatus statusOfCustomBanner = BannerStatus::Show;
  std::string Unit_Custom_Banner = ad_settings::kUnitCustomBanner;
  std::string Unit_Interstitial1 = ad_settings::kUnitInterstitial;
  std::string Unit_Interstitial2 = ad_settings::kUnitInterstitial;
  std::string Unit_Interstitial3 = ad_settings::kUnitInterstitial;
  std::string Unit_Rewarded = ad_settings::kUnitRewarded;
  bool AppOpenRequired = false;
  std::string UnitAppOpen = ad_settings::kUnitAppOpen;
  bool initialized = false;
  bool isAdRunning = false;
  bool isAdClosed = false;
  bool isAppOpenRunning = false;
  static inline std::vector<std::string> TestDeviceIds{"SIMULATOR", ""};
  bool isCustomBannerLoaded = false;
  bool isRewardedAdLoaded = false;
  Action successAction;
  Action failAction;

  void onCreate() override;
  void onStart() override;
  void onApplicationPause(bool paused) override;

  // Start-up and connectivity.
  void InitializeConsentBasedAds();
  void InitializeAdsConsent();
  void InitializeAds();
  void InitComplete();
  platform::Sequence LoadMainMenu();
  platform::Sequence LoadSceneWithoutAds();
  void CHeckingInternet();
  platform::Sequence CheckInternetConnection();

  // Banners.
  void RequestBanner();
  void BannerAdLoaded();
  void ShowBanner();
  void HideBanner();
  void RequestCustomBanner();
  void CustomBannerAdLoaded();
  void ShowCustomBanner();
  void HideCustomBanner();
  void RemoveBanner();
  void RateUs();

  // Interstitial and app-open adverts.
  void RequestInterstitial1();
  void RequestInterstitial2();
  void RequestInterstitial3();
  void HandleOnAdClosed1();
  void HandleOnAdClosed2();
  void HandleOnAdClosed3();
  void ShowInterstitial();
  void ShowSecondInterstitial();
  void LoadSecondInterstitial();
  void LoadAppOpenAd();
  void ShowAppOpenAd();

  // Rewarded adverts. Success runs when the reward is earned (or when the second
  // network's video has finished, skipped or not); failure only when no video can be
  // offered at all, at once, before this returns. Neither runs when the advert fails
  // to show or is closed early. A later request replaces both actions.
  void ShowRewardedAd(Action Success, Action Fail);
  void ShowRewardedAd();
  void ShowSecondRewarded();
  void CreateAndLoadRewardedAd();
  void LoadSecondRewarded();

  bool adsInitializeStarted() const { return adsStarted_; }

  // For screens that take their advert steps as plain callbacks: the step runs on the
  // manager of the moment it is called, and is skipped when there is none.
  static Action onManager(std::function<void(MobAdsNetwork&)> step);
  // A manager exists and its last connectivity probe was answered.
  static bool probeAnswered();

  static void reflect(platform::Reflector<MobAdsNetwork>& r);

 private:
  platform::AdSdk& sdk() const;
  platform::SecondAdNetwork& second() const;
  std::shared_ptr<platform::InterstitialAd>& interstitialSlot(int slot);
  const std::string& interstitialUnit(int slot) const;
  void requestInterstitial(int slot);
  bool showInterstitialSlot(int slot);
  platform::SecondShowCallbacks secondShowListener();
  platform::SecondLoadCallbacks secondLoadListener();
  void onSecondShowComplete(const std::string& placement);
  static void invokeAction(const Action& action);

  bool duplicate_ = false;
  bool adsStarted_ = false;
  // A load answered after a newer request for the same advert is stale: the newer one
  // owns the slot.
  std::array<unsigned, 3> interstitialTicket_{};
  unsigned rewardedTicket_ = 0;
  unsigned appOpenTicket_ = 0;
};

}  // namespace game

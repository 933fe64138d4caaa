/*
 * Brings up consent, two advert networks and a repeating connectivity probe, then loads the next
 * scene, with or without adverts. Consent leads to InitializeAds, which starts both networks and a
 * timed load of the main menu; when the first network answers, InitComplete requests the banners
 * and the other adverts. The banner methods keep the wanted state apart from the view, so a show
 * or hide asked for during a load is applied when it ends. Advert and consent callbacks that need
 * the manager hold a Ref and check it, because they can arrive after it is gone.
 */
#include "monetisation/MobAdsNetwork.h"

#include "common/FirstInstance.h"
#include "common/ProgressKeys.h"
#include "common/StoreLinks.h"

#include "platform/content/Catalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdSdk.h"
#include "platform/services/BannerView.h"
#include "platform/services/Consent.h"
#include "platform/services/SecondAdNetwork.h"

#include <exception>

namespace game {

using platform::Ref;

void MobAdsNetwork::reflect(platform::Reflector<MobAdsNetwork>& r) {
  r.describe(
      "The advert manager that survives scene loads: consent, both advert networks, banners, interstitials, app-open "
      "and rewarded adverts.");
  r.instance(&MobAdsNetwork::instance)
      .field("AdFailScenerio", &MobAdsNetwork::AdFailScenerio)
      .field("hostToPing", &MobAdsNetwork::hostToPing)
      .field("timeout", &MobAdsNetwork::timeout)
      .field("PackageName", &MobAdsNetwork::PackageName)
      .field("TestMode", &MobAdsNetwork::TestMode)
      .field("SecondNetworkIdAndroid", &MobAdsNetwork::SecondNetworkIdAndroid)
      .field("SecondNetworkIdIOS", &MobAdsNetwork::SecondNetworkIdIOS)
      .field("RewardedPlacementId", &MobAdsNetwork::RewardedPlacementId)
      .field("InterstitialPlacementId", &MobAdsNetwork::InterstitialPlacementId)
      .field("_bannerType", &MobAdsNetwork::_bannerType)
      .field("_bannerPosition", &MobAdsNetwork::_bannerPosition)
      .field("statusOfBanner", &MobAdsNetwork::statusOfBanner)
      .field("Unit_Banner", &MobAdsNetwork::Unit_Banner)
      .field("_customBannerPosition", &MobAdsNetwork::_customBannerPosition)
      .field("statusOfCustomBanner", &MobAdsNetwork::statusOfCustomBanner)
      .field("Unit_Custom_Banner", &MobAdsNetwork::Unit_Custom_Banner)
      .field("Unit_Interstitial1", &MobAdsNetwork::Unit_Interstitial1)
      .field("Unit_Interstitial2", &MobAdsNetwork::Unit_Interstitial2)
      .field("Unit_Interstitial3", &MobAdsNetwork::Unit_Interstitial3)
      .field("Unit_Rewarded", &MobAdsNetwork::Unit_Rewarded)
      .field("AppOpenRequired", &MobAdsNetwork::AppOpenRequired)
      .field("UnitAppOpen", &MobAdsNetwork::UnitAppOpen)
      .op("ShowBanner", &MobAdsNetwork::ShowBanner)
      .op("HideBanner", &MobAdsNetwork::HideBanner)
      .op("ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner)
      .op("HideCustomBanner", &MobAdsNetwork::HideCustomBanner)
      .op("RequestCustomBanner", &MobAdsNetwork::RequestCustomBanner)
      .op("InitializeAds", &MobAdsNetwork::InitializeAds)
      .op("RemoveBanner", &MobAdsNetwork::RemoveBanner)
      .op("RateUs", &MobAdsNetwork::RateUs)
      .op("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
      .op("ShowSecondInterstitial", &MobAdsNetwork::ShowSecondInterstitial)
      .op("LoadSecondInterstitial", &MobAdsNetwork::LoadSecondInterstitial)
      .op("RequestInterstitial1", &MobAdsNetwork::RequestInterstitial1)
      .op("RequestInterstitial2", &MobAdsNetwork::RequestInterstitial2)
      .op("RequestInterstitial3", &MobAdsNetwork::RequestInterstitial3)
      .op("LoadAppOpenAd", &MobAdsNetwork::LoadAppOpenAd)
      .op("ShowAppOpenAd", &MobAdsNetwork::ShowAppOpenAd)
      .op("ShowRewardedAd", static_cast<void (MobAdsNetwork::*)()>(&MobAdsNetwork::ShowRewardedAd))
      .op("ShowSecondRewarded", &MobAdsNetwork::ShowSecondRewarded)
      .op("CreateAndLoadRewardedAd", &MobAdsNetwork::CreateAndLoadRewardedAd)
      .op("LoadSecondRewarded", &MobAdsNetwork::LoadSecondRewarded);
}

platform::AdSdk& MobAdsNetwork::sdk() const { return world().system<platform::AdSdk>(); }

platform::SecondAdNetwork& MobAdsNetwork::second() const {
  return world().system<platform::SecondAdNetwork>();
}

// ---------------------------------------------------------------------------------
// Start-up

void MobAdsNetwork::onCreate() { duplicate_ = !keepFirstInstance(*this, instance); }

void MobAdsNetwork::onStart() {
  // A duplicate must not start a second consent request, probe or scene load.
  if (duplicate_) return;
  InitializeConsentBasedAds();
  CHeckingInternet();
  invokeRepeating(1.0f, 1.0f, [this] { CHeckingInternet(); });
}

// Consent known from an earlier run starts the adverts without waiting; consent is still gathered
// afterwards. The order matters: adsStarted_ is then already set when the answer comes, so the
// fallback scene load is skipped.
void MobAdsNetwork::InitializeConsentBasedAds() {
  if (world().system<platform::Consent>().canRequestAds()) InitializeAds();
  InitializeAdsConsent();
}

void MobAdsNetwork::InitializeAdsConsent() {
  Ref<MobAdsNetwork> self(this);
  world().system<platform::Consent>().gather({}, [self](const std::string& error) {
    MobAdsNetwork* m = self.get();
    if (!m) return;
    // An error is stored as no consent but does not end the start-up: canRequestAds is still asked
    // below, and adverts start if it agrees.
    if (!error.empty()) {
      platform::log::warning("Failed to gather consent with error: " + error);
      m->prefs().setInt(keys::kConsent, 0);
      m->prefs().flush();
    }
    if (m->world().system<platform::Consent>().canRequestAds()) {
      m->InitializeAds();
    } else if (!m->adsStarted_) {
      // Advert start-up already on its way (consent known from an earlier run) has
      // its own hand-over to the main menu; a second load would race it.
      m->startSequence(m->LoadSceneWithoutAds());
    }
  });
}

void MobAdsNetwork::InitializeAds() {
  // Both InitializeConsentBasedAds and the consent answer can come here; the flag is set before
  // any callback is handed out, so the networks and the scene load start once.
  if (adsStarted_) return;
  adsStarted_ = true;
  platform::AdSdk& ads = sdk();
  ads.setEventsOnMainThread(true);
  Ref<MobAdsNetwork> self(this);
  ads.initialize([self](const platform::AdInitStatus&) {
    if (MobAdsNetwork* m = self.get()) m->InitComplete();
  });
  _gameId = SecondNetworkIdAndroid;
  platform::SecondAdNetwork& net = second();
  if (!net.isInitialized() && net.isSupported()) {
    platform::SecondInitCallbacks callbacks;
    // The loads wait for completion; a failure is only logged and leaves the first network and the
    // scene load as they are.
    callbacks.onComplete = [self] {
      MobAdsNetwork* m = self.get();
      if (!m) return;
      platform::log::info("Second advert network initialization complete.");
      m->LoadSecondInterstitial();
      m->LoadSecondRewarded();
    };
    callbacks.onFailed = [](const std::string& error) {
      platform::log::info("Second advert network initialization failed: " + error);
    };
    net.initialize(_gameId, TestMode, std::move(callbacks));
  }
  // The scene load waits for neither network: it runs on its own timer, even when both fail.
  startSequence(LoadMainMenu());
}

// Only queues the requests for the main thread; the manager is looked up again when the queued
// step runs, as it may be destroyed in between.
void MobAdsNetwork::InitComplete() {
  Ref<MobAdsNetwork> self(this);
  sdk().runOnMainThread([self] {
    MobAdsNetwork* m = self.get();
    if (!m) return;
    m->initialized = true;
    m->RequestBanner();
    m->RequestCustomBanner();
    m->RequestInterstitial1();
    m->RequestInterstitial2();
    m->RequestInterstitial3();
    m->CreateAndLoadRewardedAd();
    m->LoadAppOpenAd();
  });
}

platform::Sequence MobAdsNetwork::LoadMainMenu() {
  co_await platform::waitRealtime(5.0f);
  world().loadScene(platform::mainMenuScene(world()));
}

platform::Sequence MobAdsNetwork::LoadSceneWithoutAds() {
  co_await platform::waitRealtime(5.0f);
  world().loadScene(1);
}

void MobAdsNetwork::onApplicationPause(bool paused) {
  if (paused || duplicate_) return;
  if (AppOpenRequired && !isAdRunning && isAdClosed) isAdClosed = false;
}

// ---------------------------------------------------------------------------------
// Connectivity

void MobAdsNetwork::CHeckingInternet() { startSequence(CheckInternetConnection()); }

// Polls one ping frame by frame until it is answered or times out, and writes the outcome to
// AdFailScenerio, which probeAnswered reads. A new probe starts every second and may wait three by
// default, so several can overlap; the last to finish sets the flag.
platform::Sequence MobAdsNetwork::CheckInternetConnection() {
  const platform::Ping ping = world().system<platform::Device>().ping(hostToPing);
  const double started = world().time().time;
  for (;;) {
    // Tested before the timeout, so an answer seen in the same frame as the limit still counts. A
    // time of -1 means the ping failed.
    if (ping.isDone()) {
      AdFailScenerio = ping.time() == -1;
      co_return;
    }
    // With the default of 3, a probe started at 10.0 gives up in the first frame after 13.0.
    if (world().time().time - started > static_cast<double>(timeout)) {
      AdFailScenerio = true;
      co_return;
    }
    co_await platform::nextFrame();
  }
}

// ---------------------------------------------------------------------------------
// Banners

void MobAdsNetwork::RequestBanner() {
  // The old view is destroyed before its replacement is made, so a repeated request does not leave
  // two banners.
  if (bannerView) {
    bannerView->destroy();
    bannerView.reset();
  }
  const platform::BannerSize size =
      _bannerType == AdSizes::SmartBanner ? platform::BannerSize::Smart : platform::BannerSize::Standard;
  bannerView = sdk().createBanner(Unit_Banner, size, _bannerPosition);
  Ref<MobAdsNetwork> self(this);
  bannerView->events.loaded = [self] {
    if (MobAdsNetwork* m = self.get()) m->BannerAdLoaded();
  };
  bannerView->load();
}

// Applies the latest wish to the fresh view: a HideBanner call during the load has set Hide, so
// the banner stays hidden when it arrives.
void MobAdsNetwork::BannerAdLoaded() {
  if (statusOfBanner != BannerStatus::Hide)
    ShowBanner();
  else
    HideBanner();
}

// The wish is recorded first. Without a view, RequestBanner makes one and its load ends in
// BannerAdLoaded, which reads Show and calls back here, now with a view to show.
void MobAdsNetwork::ShowBanner() {
  statusOfBanner = BannerStatus::Show;
  if (bannerView)
    bannerView->show();
  else
    RequestBanner();
}

void MobAdsNetwork::HideBanner() {
  statusOfBanner = BannerStatus::Hide;
  if (bannerView) bannerView->hide();
}

void MobAdsNetwork::RequestCustomBanner() {
  if (customBannerView) {
    customBannerView->destroy();
    customBannerView.reset();
  }
  // The new view has loaded nothing yet; the flag turns true in the loaded event, before the view
  // is shown or hidden.
  isCustomBannerLoaded = false;
  customBannerView = sdk().createBanner(Unit_Custom_Banner, platform::BannerSize::MediumRectangle,
                                        _customBannerPosition);
  Ref<MobAdsNetwork> self(this);
  customBannerView->events.loaded = [self] {
    if (MobAdsNetwork* m = self.get()) {
      m->isCustomBannerLoaded = true;
      m->CustomBannerAdLoaded();
    }
  };
  customBannerView->load();
}

void MobAdsNetwork::CustomBannerAdLoaded() {
  if (statusOfCustomBanner == BannerStatus::Hide)
    HideCustomBanner();
  else
    ShowCustomBanner();
}

void MobAdsNetwork::ShowCustomBanner() {
  statusOfCustomBanner = BannerStatus::Show;
  if (customBannerView)
    customBannerView->show();
  else
    RequestCustomBanner();
}

void MobAdsNetwork::HideCustomBanner() {
  statusOfCustomBanner = BannerStatus::Hide;
  if (customBannerView) customBannerView->hide();
}

// Leaves statusOfBanner as it was. A later ShowBanner finds no view and requests a new one.
void MobAdsNetwork::RemoveBanner() {
  if (!bannerView) return;
  try {
    bannerView->destroy();
  } catch (const std::exception& e) {
    platform::log::error(e.what());
  }
  // A destroyed view left here would swallow every later show.
  bannerView.reset();
}

void MobAdsNetwork::RateUs() { world().system<platform::Device>().openUrl(storePageUrl(PackageName)); }

// The returned action is never empty: an empty step gives one that does nothing, so callers can
// run it unchecked.
MobAdsNetwork::Action MobAdsNetwork::onManager(std::function<void(MobAdsNetwork&)> step) {
  return [step = std::move(step)] {
    if (MobAdsNetwork* ads = instance.get(); ads && step) step(*ads);
  };
}

// AdFailScenerio starts false, so until the first probe ends an existing manager counts as
// answered.
bool MobAdsNetwork::probeAnswered() {
  const MobAdsNetwork* ads = instance.get();
  return ads && !ads->AdFailScenerio;
}

void MobAdsNetwork::invokeAction(const Action& action) {
  // A copy: the action may make a new request, which replaces the stored one mid-call.
  const Action run = action;
  if (run) run();
}

}  // namespace game

// The full-screen formats of the advert manager: three interstitial slots with the
// second network's interstitial behind them, the app-open advert, and the rewarded
// advert with its success/failure contract.

#include "monetisation/MobAdsNetwork.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdSdk.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/SecondAdNetwork.h"

#include <fmt/format.h>

#include <exception>

namespace game {

using platform::Ref;
namespace log = platform::log;

namespace {

void logCaught(const std::exception& e) { log::error(e.what()); }

}  // namespace

// ---------------------------------------------------------------------------------
// Interstitial slots

std::shared_ptr<platform::InterstitialAd>& MobAdsNetwork::interstitialSlot(int slot) {
  // Slots count from 1 to 3. Any other number lands on slot 1 here, but requestInterstitial also
  // indexes the three-entry ticket array with slot - 1, so callers must stay inside the range.
  switch (slot) {
    case 2: return interstitial2;
    case 3: return interstitial3;
    default: return interstitial1;
  }
}

// Keeps the same numbering as interstitialSlot. A new slot needs a case in both, a larger
// interstitialTicket_ and a longer loop in ShowInterstitial.
const std::string& MobAdsNetwork::interstitialUnit(int slot) const {
  switch (slot) {
    case 2: return Unit_Interstitial2;
    case 3: return Unit_Interstitial3;
    default: return Unit_Interstitial1;
  }
}

void MobAdsNetwork::RequestInterstitial1() { requestInterstitial(1); }
void MobAdsNetwork::RequestInterstitial2() { requestInterstitial(2); }
void MobAdsNetwork::RequestInterstitial3() { requestInterstitial(3); }
// These only request again. The running and closed flags are set by the closed handler that
// requestInterstitial installs, which reloads its slot without calling them.
void MobAdsNetwork::HandleOnAdClosed1() { requestInterstitial(1); }
void MobAdsNetwork::HandleOnAdClosed2() { requestInterstitial(2); }
void MobAdsNetwork::HandleOnAdClosed3() { requestInterstitial(3); }

// Empties the slot, then asks for an advert that fills it when the answer arrives; until then
// showInterstitialSlot passes over the slot. Each request takes the next ticket for its slot. If
// requests 4 and 5 are both in flight, the answer to 4 finds 5 in interstitialTicket_ and is
// discarded, whichever comes back first.
void MobAdsNetwork::requestInterstitial(int slot) {
  const auto index = static_cast<std::size_t>(slot - 1);
  std::shared_ptr<platform::InterstitialAd>& held = interstitialSlot(slot);
  if (held) {
    held->destroy();
    held.reset();
  }
  const unsigned ticket = ++interstitialTicket_[index];
  // The callbacks hold a Ref instead of a bare this, because an answer may come after the manager
  // is gone; get() then gives null.
  Ref<MobAdsNetwork> self(this);
  // Serves both ways a load can fail: the error callback, and a success callback that brings a
  // null advert. The ticket test keeps a stale failure from lowering isAdRunning.
  auto failed = [self, slot, ticket, index](const std::string& error) {
    MobAdsNetwork* m = self.get();
    if (!m || m->interstitialTicket_[index] != ticket) return;
    log::info(fmt::format("interstitial ad{} failed to load an ad with error : {}", slot, error));
    m->isAdRunning = false;
  };
  sdk().loadInterstitial(
      interstitialUnit(slot),
      [self, slot, ticket, index, failed](std::shared_ptr<platform::InterstitialAd> ad) {
        MobAdsNetwork* m = self.get();
        if (!ad) {
          failed("no advert");
          return;
        }
        if (!m || m->interstitialTicket_[index] != ticket) {
          ad->destroy();
          return;
        }
        log::info(fmt::format("Interstitial ad{} loaded with response : ", slot));
        // Closing starts the next load for the same slot, so a shown advert is replaced without a
        // caller asking. The opened and failedToShow handlers are attached later, in
        // showInterstitialSlot.
        ad->events.closed = [self, slot] {
          MobAdsNetwork* owner = self.get();
          if (!owner) return;
          log::info(fmt::format("Interstitial ad{} full screen content closed.", slot));
          owner->isAdRunning = false;
          owner->isAdClosed = true;
          owner->requestInterstitial(slot);
        };
        // The slot is looked up again through m, since the reference taken at the top points into
        // a manager that may be gone by now.
        m->interstitialSlot(slot) = std::move(ad);
      },
      failed);
}

// True means show() was called, not that the advert appeared. A failure to show is reported
// through failedToShow and does not make ShowInterstitial try another slot.
bool MobAdsNetwork::showInterstitialSlot(int slot) {
  const std::shared_ptr<platform::InterstitialAd>& ad = interstitialSlot(slot);
  if (!ad || !ad->canShow()) return false;
  Ref<MobAdsNetwork> self(this);
  ad->events.opened = [self] {
    log::info("Interstitial opened.");
    if (MobAdsNetwork* m = self.get()) m->isAdRunning = true;
  };
  ad->events.failedToShow = [self](const std::string& error) {
    log::info("Interstitial failed with error : " + error);
    if (MobAdsNetwork* m = self.get()) m->isAdRunning = false;
  };
  ad->show();
  return true;
}

// Tries the slots in order and stops at the first that can show: with slot 1 empty and slot 2
// ready, slot 2 is shown and slot 3 is kept. When none is ready, the second network shows its
// interstitial if it is initialised, and is otherwise asked to load one.
void MobAdsNetwork::ShowInterstitial() {
  try {
    for (int slot = 1; slot <= 3; ++slot)
      if (showInterstitialSlot(slot)) return;
    platform::SecondAdNetwork& net = second();
    if (net.isInitialized())
      net.show(InterstitialPlacementId, secondShowListener());
    else
      LoadSecondInterstitial();
    // Reached when no slot could show. Asking again destroys an advert still held and makes loads
    // in flight stale through their tickets.
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
  } catch (const std::exception& e) {
    logCaught(e);
  }
}

void MobAdsNetwork::ShowSecondInterstitial() {
  try {
    platform::SecondAdNetwork& net = second();
    if (net.isInitialized()) net.show(InterstitialPlacementId, secondShowListener());
  } catch (const std::exception& e) {
    logCaught(e);
  }
}

void MobAdsNetwork::LoadSecondInterstitial() { second().load(InterstitialPlacementId, secondLoadListener()); }

// ---------------------------------------------------------------------------------
// The second network's listeners

platform::SecondLoadCallbacks MobAdsNetwork::secondLoadListener() {
  // These callbacks only log, so they need no Ref to the manager, and no field here records that a
  // second-network video is loaded.
  platform::SecondLoadCallbacks callbacks;
  callbacks.onLoaded = [](const std::string& placement) {
    log::info("Second advert network loaded " + placement);
  };
  callbacks.onFailed = [](const std::string& placement, const std::string& error) {
    log::info("Second advert network failed to load " + placement + " : " + error);
  };
  return callbacks;
}

// One listener serves both placements; onSecondShowComplete tells them apart by the placement name
// it is given.
platform::SecondShowCallbacks MobAdsNetwork::secondShowListener() {
  Ref<MobAdsNetwork> self(this);
  platform::SecondShowCallbacks callbacks;
  callbacks.onStart = [self](const std::string& placement) {
    log::info("Second advert network show started " + placement);
    if (MobAdsNetwork* m = self.get()) m->isAdRunning = true;
  };
  callbacks.onClick = [](const std::string& placement) {
    log::info("Second advert network show clicked " + placement);
  };
  callbacks.onFailure = [self](const std::string& placement, const std::string& error) {
    log::info("Second advert network show failed " + placement + " : " + error);
    if (MobAdsNetwork* m = self.get()) m->isAdRunning = false;
  };
  callbacks.onComplete = [self](const std::string& placement, platform::ShowCompletion) {
    log::info("Second advert network show complete " + placement);
    if (MobAdsNetwork* m = self.get()) m->onSecondShowComplete(placement);
  };
  return callbacks;
}

void MobAdsNetwork::onSecondShowComplete(const std::string& placement) {
  // The flags settle before the action runs, so code called from it already sees the advert as
  // over.
  isAdRunning = false;
  isAdClosed = true;
  // A skipped video still pays: the contract answers success on any completion.
  if (placement == RewardedPlacementId) {
    invokeAction(successAction);
    LoadSecondRewarded();
  } else if (placement == InterstitialPlacementId) {
    LoadSecondInterstitial();
  }
}

// ---------------------------------------------------------------------------------
// App-open advert

void MobAdsNetwork::LoadAppOpenAd() {
  // Follows the same pattern as requestInterstitial, with a ticket counter of its own, so
  // reloading this format does not make an interstitial or rewarded load stale.
  if (appOpenAd) {
    appOpenAd->destroy();
    appOpenAd.reset();
  }
  log::info("Loading the app open ad.");
  const unsigned ticket = ++appOpenTicket_;
  Ref<MobAdsNetwork> self(this);
  sdk().loadAppOpen(
      UnitAppOpen,
      [self, ticket](std::shared_ptr<platform::AppOpenAd> ad) {
        MobAdsNetwork* m = self.get();
        if (!ad) return;
        if (!m || m->appOpenTicket_ != ticket) {
          ad->destroy();
          return;
        }
        log::info("App open ad loaded with response : " + ad->responseInfo());
        ad->events.paid = [](const platform::AdValue& value) {
          log::info(fmt::format("App open ad paid {0} {1}.", value.valueMicros, value.currencyCode));
        };
        ad->events.impression = [] { log::info("App open ad recorded an impression."); };
        ad->events.clicked = [] { log::info("App open ad was clicked."); };
        // This format raises isAppOpenRunning and leaves isAdRunning alone, so the two flags must
        // be tested separately.
        ad->events.opened = [self] {
          log::info("App open ad full screen content opened.");
          if (MobAdsNetwork* owner = self.get()) owner->isAppOpenRunning = true;
        };
        ad->events.closed = [self] {
          log::info("App open ad full screen content closed.");
          if (MobAdsNetwork* owner = self.get()) {
            owner->isAppOpenRunning = false;
            owner->LoadAppOpenAd();
          }
        };
        ad->events.failedToShow = [self](const std::string& error) {
          log::info("App open ad failed to open full screen content with error : " + error);
          if (MobAdsNetwork* owner = self.get()) owner->isAppOpenRunning = false;
        };
        m->appOpenAd = std::move(ad);
      },
      [self, ticket](const std::string& error) {
        // The slot was emptied before the load, so after a failure appOpenAd stays null and
        // ShowAppOpenAd reports not ready until a later load succeeds.
        MobAdsNetwork* m = self.get();
        if (!m || m->appOpenTicket_ != ticket) return;
        log::info("app open ad failed to load an ad with error : " + error);
      });
}

void MobAdsNetwork::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->canShow()) {
    log::info("Showing app open ad.");
    appOpenAd->show();
  } else {
    log::info("App open ad is not ready yet.");
  }
}

// ---------------------------------------------------------------------------------
// Rewarded advert

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  if (rewardedAd) {
    rewardedAd->destroy();
    rewardedAd.reset();
    // The flag goes down with the slot and comes up again in the success callback, keeping it in
    // step with rewardedAd; the two-action ShowRewardedAd tests both.
    isRewardedAdLoaded = false;
  }
  const unsigned ticket = ++rewardedTicket_;
  Ref<MobAdsNetwork> self(this);
  auto failed = [self, ticket](const std::string& error) {
    MobAdsNetwork* m = self.get();
    if (!m || m->rewardedTicket_ != ticket) return;
    log::info("Rewarded ad failed to load an ad with error : " + error);
    m->isRewardedAdLoaded = false;
    m->isAdRunning = false;
  };
  sdk().loadRewarded(
      Unit_Rewarded,
      [self, ticket, failed](std::shared_ptr<platform::RewardedAd> ad) {
        MobAdsNetwork* m = self.get();
        if (!ad) {
          failed("no advert");
          return;
        }
        if (!m || m->rewardedTicket_ != ticket) {
          ad->destroy();
          return;
        }
        log::info("Rewarded ad loaded with response : ");
        // A video closed early and one watched to the end both come here. The reward arrives
        // separately, through the callback given to show().
        ad->events.closed = [self] {
          MobAdsNetwork* owner = self.get();
          if (!owner) return;
          owner->isAdRunning = false;
          owner->isAdClosed = true;
          owner->CreateAndLoadRewardedAd();
          log::info("Rewarded ad full screen content closed.");
        };
        m->rewardedAd = std::move(ad);
        m->isRewardedAdLoaded = true;
      },
      failed);
}

// Tries the first network's video, then the second network's, then answers failure. The actions
// are stored before any attempt because the reward callback and onSecondShowComplete read the
// fields, not these parameters.
void MobAdsNetwork::ShowRewardedAd(Action Success, Action Fail) {
  successAction = std::move(Success);
  failAction = std::move(Fail);
  try {
    if (isRewardedAdLoaded && rewardedAd && rewardedAd->canShow()) {
      Ref<MobAdsNetwork> self(this);
      rewardedAd->events.opened = [self] {
        log::info("Rewarded opened.");
        if (MobAdsNetwork* m = self.get()) m->isAdRunning = true;
      };
      rewardedAd->events.failedToShow = [self](const std::string& error) {
        log::info("Rewarded failed  with error : " + error);
        if (MobAdsNetwork* m = self.get()) m->isAdRunning = false;
      };
      rewardedAd->show([self](const platform::AdReward&) {
        if (MobAdsNetwork* m = self.get()) invokeAction(m->successAction);
      });
      return;
    }
    platform::SecondAdNetwork& net = second();
    if (net.isInitialized()) {
      net.show(RewardedPlacementId, secondShowListener());
      return;
    }
    // The answer is given before the load starts, so the video this load brings serves a later
    // request.
    invokeAction(failAction);
    CreateAndLoadRewardedAd();
  } catch (const std::exception& e) {
    logCaught(e);
  }
}

// Leaves the stored actions alone: the reward callback is empty, so successAction does not run for
// this video. The second network is not tried; without a ready advert the call only starts a load.
void MobAdsNetwork::ShowRewardedAd() {
  try {
    if (rewardedAd && rewardedAd->canShow())
      rewardedAd->show([](const platform::AdReward&) {});
    else
      CreateAndLoadRewardedAd();
  } catch (const std::exception& e) {
    logCaught(e);
  }
}

// The stored actions are copied into the by-value parameters first, so the moves inside do not
// read the fields they overwrite. The first network's video still gets the first try.
void MobAdsNetwork::ShowSecondRewarded() { ShowRewardedAd(successAction, failAction); }

void MobAdsNetwork::LoadSecondRewarded() { second().load(RewardedPlacementId, secondLoadListener()); }

}  // namespace game

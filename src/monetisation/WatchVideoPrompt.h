#pragma once
// The watch-video prompt that several screens repeat: an offer button, a question
// panel, a no-connection / no-video notice and a reward confirmation. A screen keeps the
// four panels as its own fields (`WatchVideoBtn`, `PermissionForAd`, `CheckInternet`,
// `youAreRewarded`), states its differences in a Rules value, and forwards its button
// handlers here:
//
//   void EquestrainLife::WatchVideo_yes() { prompt::WatchVideo_yes(*this, kPrompt); }
//
// The screen supplies `RewardSuccessfull`, `RewardFailed` and `AdReward`; its
// `AdReward` calls prompt::showReward and then pays its own reward.

#include "monetisation/MobAdsNetwork.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

#include <cstdint>
#include <functional>

namespace game::prompt {

enum class WhileWaiting : std::uint8_t {
  HideQuestion,  // the question and the notice go before the advert is asked for
  KeepQuestion,  // the question stays up behind the advert and its outcome
};

struct Rules {
  // The game stands still (time scale 0) behind the question and a failure notice,
  // and runs again (1) when the player is done.
  bool freezesGame = false;
  // The offer button tests reachability first and shows the notice instead.
  bool testsReachabilityOnOffer = false;
  // Yes with a connection asks the advert manager for a video.
  bool requestsAdvert = true;
  WhileWaiting whileWaiting = WhileWaiting::HideQuestion;
  bool hidesQuestionOnFailure = false;
  // Every handler plays the button click.
  bool clicks = false;
};

// A reachable network, as the device reports it at the moment of the tap.
bool reachable(platform::World& world);
using platform::setActive;
void click();
// Asks the advert manager for a video; with no manager in the scene no video can be
// offered, so the failure answer runs at once.
void requestRewarded(MobAdsNetwork::Action success, MobAdsNetwork::Action failure);

// An outcome action that holds the screen weakly: the manager outlives every screen,
// and an answer for a screen already unloaded is dropped.
template <class Screen>
MobAdsNetwork::Action answer(Screen& screen, void (Screen::*handler)()) {
  platform::Ref<Screen> ref(&screen);
  return [ref, handler] {
    if (Screen* s = ref.get()) (s->*handler)();
  };
}

template <class Screen>
void WatchVideo(Screen& s, const Rules& r) {
  if (r.testsReachabilityOnOffer && !reachable(s.world())) {
    setActive(s.CheckInternet, true);
  } else {
    setActive(s.PermissionForAd, true);
    if (r.freezesGame) s.world().setTimeScale(0.0f);
  }
  if (r.clicks) click();
}

template <class Screen>
void WatchVideo_yes(Screen& s, const Rules& r) {
  if (reachable(s.world())) {
    if (r.requestsAdvert) {
      // Hidden before the request: a failure answered inside it shows its notice,
      // which hiding afterwards would take away again.
      if (r.whileWaiting == WhileWaiting::HideQuestion) {
        setActive(s.PermissionForAd, false);
        setActive(s.CheckInternet, false);
      }
      requestRewarded(answer(s, &Screen::RewardSuccessfull), answer(s, &Screen::RewardFailed));
    }
  } else {
    setActive(s.CheckInternet, true);
    setActive(s.PermissionForAd, false);
  }
  if (r.clicks) click();
}

template <class Screen>
void WatchVideo_No(Screen& s, const Rules& r) {
  setActive(s.PermissionForAd, false);
  setActive(s.CheckInternet, false);
  if (r.freezesGame) s.world().setTimeScale(1.0f);
  if (r.clicks) click();
}

template <class Screen>
void RewardSuccessfull(Screen& s, const Rules& r) {
  setActive(s.PermissionForAd, false);
  s.AdReward();
  if (r.freezesGame) s.world().setTimeScale(1.0f);
  if (r.clicks) click();
}

template <class Screen>
void RewardFailed(Screen& s, const Rules& r) {
  if (r.hidesQuestionOnFailure) setActive(s.PermissionForAd, false);
  setActive(s.CheckInternet, true);
  if (r.freezesGame) s.world().setTimeScale(0.0f);
  if (r.clicks) click();
}

template <class Screen>
void Ok_CheckInternet(Screen& s, const Rules& r) {
  setActive(s.CheckInternet, false);
  if (r.freezesGame) s.world().setTimeScale(1.0f);
  if (r.clicks) click();
}

// The part of every screen's AdReward that is the same everywhere.
template <class Screen>
void showReward(Screen& s) {
  setActive(s.youAreRewarded, true);
  setActive(s.WatchVideoBtn, false);
}

}  // namespace game::prompt

#pragma once
// The steps every rewarded-video offer shares, whether it is a watch-video screen
// (monetisation/WatchVideoScreen.h) or an offer of its own (the reward popup, the
// rewarded-video buttons).

#include "monetisation/MobAdsNetwork.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace game::prompt {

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

}  // namespace game::prompt

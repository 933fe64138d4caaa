/*
 * Pays the level reward into the stored balance once and counts the shown balance up to it.
 * Opening reads the balance, then either claims at once when AdFailScenerio is set or offers the
 * plain claim after a second. The plain claim, a watched advert and a failed one all meet in
 * pay(), where paid_ lets only the first through. From then on onUpdate moves the display from
 * previousCoins to IncrementedCoins, while the preferences already hold the new sum.
 */
#include "play/LevelCompletePopup.h"

#include "common/ProgressKeys.h"
#include "monetisation/MobAdsNetwork.h"
#include "monetisation/WatchVideoPrompt.h"
#include "play/MovingPointer.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

namespace {

// Balances come from the store and multipliers from the scene: keep sums and products
// inside the stored 32-bit range instead of overflowing.
int clampCoins(std::int64_t v) {
  // Callers compute in 64 bits first: 2147483000 + 1000 gives 2147484000, which is cut to
  // 2147483647 instead of wrapping round.
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void LevelCompletePopup::reflect(platform::Reflector<LevelCompletePopup>& r) {
  r.describe(
      "The reward of the level-complete dialogs: a fixed claim, or the reward times the multiplier after a rewarded "
      "video.");
  r.instance(&LevelCompletePopup::instance)
      .field("movingPointer", &LevelCompletePopup::movingPointer)
      .field("duration", &LevelCompletePopup::duration)
      .field("elapsedTime", &LevelCompletePopup::elapsedTime)
      .field("currentValue", &LevelCompletePopup::currentValue)
      .field("currentMultiplier", &LevelCompletePopup::currentMultiplier)
      .field("Pointer", &LevelCompletePopup::Pointer)
      .field("FixedRewardCoins", &LevelCompletePopup::FixedRewardCoins)
      .field("XfactorCoins", &LevelCompletePopup::XfactorCoins)
      .field("previousCoins", &LevelCompletePopup::previousCoins)
      .field("IncrementedCoins", &LevelCompletePopup::IncrementedCoins)
      .field("TotalCoinsTxt", &LevelCompletePopup::TotalCoinsTxt)
      .field("NoAdAvaliable", &LevelCompletePopup::NoAdAvaliable)
      .field("ClaimBtn", &LevelCompletePopup::ClaimBtn)
      .field("ClaimWithRewardBtn", &LevelCompletePopup::ClaimWithRewardBtn)
      .field("UI_Buttons", &LevelCompletePopup::UI_Buttons)
      .field("IsCounting", &LevelCompletePopup::IsCounting)
      .field("CountingDone", &LevelCompletePopup::CountingDone)
      .field("AdFailScenerio", &LevelCompletePopup::AdFailScenerio)
      .op("claim", &LevelCompletePopup::claim)
      .op("claimWithReward", &LevelCompletePopup::claimWithReward)
      .op("WatchVideo", &LevelCompletePopup::WatchVideo)
      .op("RewardSuccessfull", &LevelCompletePopup::RewardSuccessfull)
      .op("RewardFailed", &LevelCompletePopup::RewardFailed)
      .op("Ok_CheckInternet", &LevelCompletePopup::Ok_CheckInternet);
}

void LevelCompletePopup::onStart() { startSequence(Opening()); }

platform::Sequence LevelCompletePopup::Opening() {
  instance = platform::Ref<LevelCompletePopup>(this);
  // Without an advert network the flag keeps the value the scene gave it.
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) AdFailScenerio = ads->AdFailScenerio;
  // The balance must be read before claim() below can run, because pay() builds the count's end
  // value from previousCoins.
  previousCoins = prefs().getInt(keys::kCash);
  showBalance(previousCoins);
  currentValue = previousCoins;
  if (AdFailScenerio) {
    claim();
    co_return;
  }
  co_await platform::wait(1.0f);
  // An advert claim answered during the first second has paid already; one still
  // waiting (or closed early) gets the plain claim as its way out.
  if (!IsClaimed && !paid_) prompt::setActive(ClaimBtn, true);
}

void LevelCompletePopup::onUpdate() {
  // Copied before the counting check, so the multiplier follows the pointer while the offer is
  // still open.
  if (const MovingPointer* p = movingPointer.get()) currentMultiplier = p->currentMultiplier;
  if (!IsCounting) return;
  // The division below is reached only while elapsedTime is under duration, so counting from 0
  // with a duration of 0 goes straight to the final value.
  if (elapsedTime < duration) {
    elapsedTime += deltaTime();
    // The last frame can step past the duration, hence the clamp. Going from 100 to 600 over 2
    // seconds, 0.5 seconds gives t = 0.25 and shows 225.
    const double t = std::clamp(static_cast<double>(elapsedTime) / static_cast<double>(duration), 0.0, 1.0);
    const double from = previousCoins;
    currentValue = static_cast<int>(from + (static_cast<double>(IncrementedCoins) - from) * t);
    platform::log::infof("Current Value: {}", currentValue);
  } else {
    currentValue = IncrementedCoins;
    // This branch runs on every later update, so finalShown_ keeps the log to one line.
    if (!finalShown_) platform::log::infof("Final Value: {}", currentValue);
    finalShown_ = true;
  }
  showBalance(currentValue);
}

void LevelCompletePopup::showBalance(int value) {
  if (platform::Text* t = TotalCoinsTxt.get()) t->setText(std::to_string(value));
}

// Either component may be moving the pointer, so both are looked for and disabled; the object
// itself stays visible.
void LevelCompletePopup::stopPointer() {
  platform::GameObject* p = Pointer.get();
  if (!p) return;
  if (auto* a = p->getComponent<platform::Animation>()) a->setEnabled(false);
  if (auto* a = p->getComponent<platform::Animator>()) a->setEnabled(false);
}

void LevelCompletePopup::closeOffer() {
  prompt::setActive(UI_Buttons, true);
  prompt::setActive(ClaimBtn, false);
  prompt::setActive(ClaimWithRewardBtn, false);
  // The pointer's parent is hidden, which takes the pointer off the screen with it.
  if (platform::GameObject* p = Pointer.get())
    if (platform::GameObject* bar = p->parent()) bar->setActive(false);
}

bool LevelCompletePopup::pay(int coins) {
  if (paid_) {
    platform::log::warning("The level reward has been paid already; a second claim pays nothing");
    return false;
  }
  // Set before any other step, so a further claim is refused from here on.
  paid_ = true;
  IsCounting = true;
  closeOffer();
  // The stored balance is read again, so coins added since the dialog opened are not overwritten.
  const int cash = clampCoins(std::int64_t{prefs().getInt(keys::kCash)} + coins);
  prefs().setInt(keys::kCash, cash);
  prefs().flush();
  CountingDone = true;
  IncrementedCoins = clampCoins(std::int64_t{previousCoins} + coins);
  // Stands only until the next onUpdate, which puts the counting value in its place.
  showBalance(cash);
  return true;
}

void LevelCompletePopup::claim() {
  stopPointer();
  // Opening tests this after its wait, so a claim made during the first second keeps the button
  // from coming back.
  IsClaimed = true;
  pay(FixedRewardCoins);
}

// With AdFailScenerio set, the player gets the notice and the fixed reward. Otherwise the pointer
// is frozen to hold its multiplier, and both buttons go before the request, so no second claim
// starts from them while the answer is pending.
void LevelCompletePopup::claimWithReward() {
  if (AdFailScenerio) {
    prompt::setActive(NoAdAvaliable, true);
    claim();
    return;
  }
  stopPointer();
  prompt::setActive(ClaimWithRewardBtn, false);
  prompt::setActive(ClaimBtn, false);
  WatchVideo();
}

void LevelCompletePopup::WatchVideo() {
  prompt::requestRewarded(prompt::answer(*this, &LevelCompletePopup::RewardSuccessfull),
                          prompt::answer(*this, &LevelCompletePopup::RewardFailed));
  // WatchVideo is also registered as an operation of its own, so it hides the buttons itself.
  prompt::setActive(ClaimBtn, false);
  prompt::setActive(ClaimWithRewardBtn, false);
}

void LevelCompletePopup::RewardSuccessfull() { AdReward(); }

void LevelCompletePopup::AdReward() {
  // Returning here keeps a late or repeated answer from changing XfactorCoins after the payment.
  if (paid_) return;
  // The reward may arrive before any frame has copied the frozen pointer's value.
  if (const MovingPointer* p = movingPointer.get()) currentMultiplier = p->currentMultiplier;
  // A fixed reward of 200 with a multiplier of 3 pays 600.
  XfactorCoins = clampCoins(std::int64_t{FixedRewardCoins} * currentMultiplier);
  pay(XfactorCoins);
}

// A failed advert still earns the fixed reward; if something was paid before, pay() turns this
// claim down.
void LevelCompletePopup::RewardFailed() {
  prompt::setActive(NoAdAvaliable, true);
  claim();
}

void LevelCompletePopup::Ok_CheckInternet() {}

void LevelCompletePopup::OnAdFail() {}

}  // namespace game

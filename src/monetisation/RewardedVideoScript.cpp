/*
 * Runs a list of buttons that disappear for good once a rewarded video has been earned. A press
 * hides the button, remembers its index, opens the prompt and stops time; from there Yes asks for
 * the advert and No closes the prompt. Success stores the unlock, while No and the two OK buttons
 * bring the button back through offerAgain. Time stays stopped between these steps, so each
 * handler that ends the exchange must start it again.
 */
#include "monetisation/RewardedVideoScript.h"

#include "monetisation/WatchVideoPrompt.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace game {

void RewardedVideoScript::reflect(platform::Reflector<RewardedVideoScript>& r) {
  r.describe("Buttons unlocked for good by watching a rewarded video, each remembered under its name and index.");
  r.field("videoAdButton", &RewardedVideoScript::videoAdButton)
      .field("NoInternetPopUp", &RewardedVideoScript::NoInternetPopUp)
      .field("RewardedVideoNotAvailablePopUp", &RewardedVideoScript::RewardedVideoNotAvailablePopUp)
      .field("videoAdPopUp", &RewardedVideoScript::videoAdPopUp)
      .field("buttonIndex", &RewardedVideoScript::buttonIndex)
      .op("VideoAdButtonPressed", &RewardedVideoScript::VideoAdButtonPressed)
      .op("YesPressed", &RewardedVideoScript::YesPressed)
      .op("NoPressed", &RewardedVideoScript::NoPressed)
      .op("ShowRewardedAd", &RewardedVideoScript::ShowRewardedAd)
      .op("RewardSuccessfull", &RewardedVideoScript::RewardSuccessfull)
      .op("RewardFailed", &RewardedVideoScript::RewardFailed)
      .op("OkButtonPressedForRewardedVideoNotAvailable",
          &RewardedVideoScript::OkButtonPressedForRewardedVideoNotAvailable)
      .op("OKButtonPressedForNoInternet", &RewardedVideoScript::OKButtonPressedForNoInternet);
}

// Null for an index out of range and for an empty entry, so callers test one result for both.
platform::GameObject* RewardedVideoScript::button(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= videoAdButton.size()) return nullptr;
  return videoAdButton[static_cast<std::size_t>(index)].get();
}

// A button named "Hat" at index 2 is stored as "Hat2". Renaming or reordering the buttons changes
// the keys, and earlier unlocks are no longer found. No button gives an empty key.
std::string RewardedVideoScript::keyOf(int index) const {
  platform::GameObject* b = button(index);
  return b ? b->name() + std::to_string(index) : std::string();
}

void RewardedVideoScript::onStart() {
  for (std::size_t i = 0; i < videoAdButton.size(); ++i) {
    const int index = static_cast<int>(i);
    if (platform::GameObject* b = button(index)) b->setActive(prefs().getInt(keyOf(index)) != 1);
  }
}

void RewardedVideoScript::VideoAdButtonPressed(int index) {
  // Rejected before anything changes: otherwise the prompt would open and time would stop for a
  // button that is not there.
  if (index < 0 || static_cast<std::size_t>(index) >= videoAdButton.size()) {
    platform::log::warningf("Video button index {} is outside the {} buttons; ignored", index,
                            videoAdButton.size());
    return;
  }
  if (platform::GameObject* b = button(index)) b->setActive(false);
  prompt::setActive(videoAdPopUp, true);
  world().setTimeScale(0.0f);
  buttonIndex = index;
}

void RewardedVideoScript::YesPressed() { ShowRewardedAd(); }

void RewardedVideoScript::ShowRewardedAd() {
  if (prompt::reachable(world())) {
    platform::log::info("Rewarded Video Shown");
    prompt::requestRewarded(prompt::answer(*this, &RewardedVideoScript::RewardSuccessfull),
                            prompt::answer(*this, &RewardedVideoScript::RewardFailed));
  } else {
    // Time stays stopped here; OKButtonPressedForNoInternet starts it again.
    prompt::setActive(videoAdPopUp, false);
    prompt::setActive(NoInternetPopUp, true);
  }
}

void RewardedVideoScript::offerAgain() {
  if (platform::GameObject* b = button(buttonIndex)) b->setActive(true);
}

void RewardedVideoScript::NoPressed() {
  prompt::setActive(videoAdPopUp, false);
  world().setTimeScale(1.0f);
  offerAgain();
}

void RewardedVideoScript::RewardSuccessfull() {
  platform::log::info("Rewarded Video Successfull");
  prompt::setActive(videoAdPopUp, false);
  // An empty key means there is no button to remember; nothing is stored then, but time still
  // restarts. The press has already hidden the button, and the stored 1 makes onStart hide it in
  // later runs.
  if (const std::string key = keyOf(buttonIndex); !key.empty()) {
    prefs().setInt(key, 1);
    prefs().flush();
  }
  world().setTimeScale(1.0f);
}

void RewardedVideoScript::RewardFailed() {
  platform::log::info("Rewarded Video Failed");
  prompt::setActive(videoAdPopUp, false);
  prompt::setActive(RewardedVideoNotAvailablePopUp, true);
}

void RewardedVideoScript::OkButtonPressedForRewardedVideoNotAvailable() {
  prompt::setActive(RewardedVideoNotAvailablePopUp, false);
  world().setTimeScale(1.0f);
  offerAgain();
}

void RewardedVideoScript::OKButtonPressedForNoInternet() {
  prompt::setActive(NoInternetPopUp, false);
  world().setTimeScale(1.0f);
  offerAgain();
}

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace game {

// Buttons that are each unlocked once for good by watching a rewarded video. The paid
// state lives under the button's name followed by its index ("SkinBtn2" = 1).
class RewardedVideoScript : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  std::vector<ObjectRef> videoAdButton;
  ObjectRef NoInternetPopUp;
  ObjectRef RewardedVideoNotAvailablePopUp;
  ObjectRef videoAdPopUp;
  int buttonIndex = 0;

  void onStart() override;

  void VideoAdButtonPressed(int index);
  void YesPressed();
  void NoPressed();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();
  void OkButtonPressedForRewardedVideoNotAvailable();
  void OKButtonPressedForNoInternet();

  static void reflect(platform::Reflector<RewardedVideoScript>& r);

 private:
  platform::GameObject* button(int index) const;  // nullptr outside the list
  std::string keyOf(int index) const;              // empty outside the list
  void offerAgain();
};

}  // namespace game

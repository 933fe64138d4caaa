#pragma once

#include "monetisation/WatchVideoPrompt.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// The equestrian mode's stock of lives: one image per life, a penalty takes one, the
// last one fails the level, and a rewarded video refills the stock.
class EquestrainLife : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  int TotalLives = 3;
  int RemainingLives = 0;
  std::vector<ObjectRef> LifeImages;  // image i stands for life i + 1
  ObjectRef CheckInternet;
  ObjectRef PermissionForAd;
  ObjectRef youAreRewarded;
  ObjectRef WatchVideoBtn;
  static inline platform::Ref<EquestrainLife> instance;
  bool IsRewardedBtn = true;

  void onStart() override;

  void lifeUpdate();
  void WatchVideo();
  void WatchVideo_yes();
  void WatchVideo_No();
  void RewardSuccessfull();
  void RewardFailed();
  void Ok_CheckInternet();
  void AdReward();

  static constexpr prompt::Rules kPrompt{.freezesGame = true,
                                         .whileWaiting = prompt::WhileWaiting::HideQuestion,
                                         .hidesQuestionOnFailure = true};

  static void reflect(platform::Reflector<EquestrainLife>& r);
};

}  // namespace game

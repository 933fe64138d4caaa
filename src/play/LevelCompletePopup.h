#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class Text;
}

namespace game {

class MovingPointer;

// The reward popup of the level-complete dialogs: a plain claim of a fixed reward or,
// for a rewarded video, the reward times the multiplier the pointer stopped on. The
// reward goes into "Cash" at the claim; the shown balance then counts up to it.
class LevelCompletePopup : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  platform::Ref<MovingPointer> movingPointer;
  float duration = 10.0f;
  float elapsedTime = 0.0f;
  int currentValue = 0;
  int currentMultiplier = 0;
  ObjectRef Pointer;
  int FixedRewardCoins = 50;
  int XfactorCoins = 0;
  int previousCoins = 0;
  int IncrementedCoins = 0;
  platform::Ref<platform::Text> TotalCoinsTxt;
  ObjectRef NoAdAvaliable;
  ObjectRef ClaimBtn;
  ObjectRef ClaimWithRewardBtn;
  ObjectRef UI_Buttons;
  bool IsCounting = false;
  bool CountingDone = false;
  static inline platform::Ref<LevelCompletePopup> instance;
  bool AdFailScenerio = false;

  void onStart() override;
  void onUpdate() override;

  void claim();
  void claimWithReward();
  void WatchVideo();
  void RewardSuccessfull();
  void RewardFailed();
  void Ok_CheckInternet();

  bool claimed() const { return IsClaimed; }

  static void reflect(platform::Reflector<LevelCompletePopup>& r);

 private:
  platform::Sequence Opening();
  void AdReward();
  void OnAdFail();
  void stopPointer();
  void closeOffer();
  // Pays `coins` into "Cash" and starts the count-up; false when a claim already paid.
  bool pay(int coins);
  void showBalance(int value);

  bool IsClaimed = false;
  bool paid_ = false;
  bool finalShown_ = false;
};

}  // namespace game

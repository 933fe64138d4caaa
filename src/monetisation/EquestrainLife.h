#pragma once

#include "monetisation/WatchVideoScreen.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// The equestrian mode's stock of lives: one image per life, a penalty takes one, the
// last one fails the level, and a rewarded video refills the stock.
class EquestrainLife : public WatchVideoScreen {
 public:
  static constexpr Rules kPrompt{.freezesGame = true,
                                 .whileWaiting = WhileWaiting::HideQuestion,
                                 .hidesQuestionOnFailure = true};

  int TotalLives = 3;
  int RemainingLives = 0;
  std::vector<ObjectRef> LifeImages;  // image i stands for life i + 1
  static inline platform::Ref<EquestrainLife> instance;
  bool IsRewardedBtn = true;

  EquestrainLife() : WatchVideoScreen(kPrompt) {}

  void onStart() override;

  void lifeUpdate();
  void AdReward() override;

  static void reflect(platform::Reflector<EquestrainLife>& r);
};

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// The HUD countdown to the next interstitial advert, with a warning five seconds ahead.
class TimeCount : public platform::Behaviour {
 public:
  static inline platform::Ref<TimeCount> instance;
  float timeRemaining = 50.0f;
  bool timerIsRunning = false;
  bool LevelCompleteBool = false;
  bool LevelFail = false;
  bool TimeOver = false;
  bool isadshowing = false;
  platform::Ref<platform::GameObject> AdTimerTextBG;
  platform::Ref<platform::GameObject> AdTimerText;
  bool showAdsText = false;

  void onStart() override;
  void onUpdate() override;
  void ResetTimer();
  static void reflect(platform::Reflector<TimeCount>& r);
};

}  // namespace game

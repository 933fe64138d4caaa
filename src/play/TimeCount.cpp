#include "play/TimeCount.h"

#include "common/Online.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace game {

void TimeCount::reflect(platform::Reflector<TimeCount>& r) {
  r.describe("The HUD countdown to the next interstitial advert, with a warning five seconds ahead.");
  r.instance(&TimeCount::instance)
      .field("timeRemaining", &TimeCount::timeRemaining)
      .field("timerIsRunning", &TimeCount::timerIsRunning)
      .field("LevelCompleteBool", &TimeCount::LevelCompleteBool)
      .field("LevelFail", &TimeCount::LevelFail)
      .field("TimeOver", &TimeCount::TimeOver)
      .field("isadshowing", &TimeCount::isadshowing)
      .field("AdTimerTextBG", &TimeCount::AdTimerTextBG)
      .field("AdTimerText", &TimeCount::AdTimerText)
      .field("showAdsText", &TimeCount::showAdsText)
      .op("ResetTimer", &TimeCount::ResetTimer);
}

void TimeCount::onStart() {
  instance = platform::Ref<TimeCount>(this);
  timerIsRunning = true;
  timeRemaining = 50.0f;
}

void TimeCount::onUpdate() {
  MobAdsNetwork* ads = MobAdsNetwork::instance.get();
  // LevelCompleteBool is cleared here, so setting it once skips a single update.
  if (!timerIsRunning || LevelCompleteBool || !ads) {
    LevelCompleteBool = false;
    return;
  }
  if (timeRemaining <= 0.0f) return;
  timeRemaining -= deltaTime();
  // Rounding decides both events below: 5 is reached just under 5.5 seconds and 0 at about half a
  // second before the end.
  const int r = platform::math::roundToInt(timeRemaining);
  if (platform::GameObject* textObject = AdTimerText.get())
    if (auto* text = textObject->getComponent<platform::Text>()) text->setText(fmt::format("{:02}", r));
  const bool online = deviceOnline(world());
  if (r == 0 && !isadshowing) {
    if (online) {
      isadshowing = true;
      ads->ShowInterstitial();
    }
    ResetTimer();
  }
  if (r == 5 && !showAdsText) {
    if (online) {
      if (platform::GameObject* bg = AdTimerTextBG.get()) bg->setActive(true);
    } else {
      // Offline, the restart comes at the warning mark, so the text runs from 50 to 5 and begins
      // again.
      ResetTimer();
    }
  }
}

void TimeCount::ResetTimer() {
  if (platform::GameObject* bg = AdTimerTextBG.get()) bg->setActive(false);
  showAdsText = false;
  isadshowing = false;
  timeRemaining = 50.0f;
}

}  // namespace game

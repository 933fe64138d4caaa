#include "tutorials/DemoController.h"

#include "common/ProgressKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace game {

void DemoController::reflect(platform::Reflector<DemoController>& r) {
  r.describe(
      "The demo run: its controls, the tap prompt and the completion popup whose Next or Retry reloads the scene.");
  r.instance(&DemoController::instance)
      .field("Hud", &DemoController::Hud)
      .field("TapBtn", &DemoController::TapBtn)
      .field("DemoConmpletePop", &DemoController::DemoConmpletePop)
      .field("HereYouGo", &DemoController::HereYouGo)
      .op("HereYouGoCall", &DemoController::HereYouGoCall)
      .op("DemoComplete", &DemoController::DemoComplete)
      .op("NextBtn", &DemoController::NextBtn)
      .op("RetryBtn", &DemoController::RetryBtn);
}

void DemoController::onStart() {
  world().setTimeScale(1.0f);
  instance = platform::Ref<DemoController>(this);
  if (prefs().getInt(keys::kDemo) != 0) return;
  platform::setActive(Hud, true);
  startSequence(ShowTapPrompt());
}

platform::Sequence DemoController::ShowTapPrompt() {
  co_await platform::wait(3.0f);
  platform::setActive(TapBtn, true);
}

void DemoController::HereYouGoCall() { startSequence(CompleteSoon()); }

platform::Sequence DemoController::CompleteSoon() {
  co_await platform::wait(1.0f);
  DemoComplete();
}

void DemoController::DemoComplete() {
  platform::setActive(Hud, false);
  platform::setActive(DemoConmpletePop, true);
  world().setTimeScale(0.0f);
}

void DemoController::reload(int demo) {
  world().setTimeScale(1.0f);
  prefs().setInt(keys::kDemo, demo);
  world().loadScene(world().activeSceneIndex());
}

void DemoController::NextBtn() { reload(1); }

void DemoController::RetryBtn() { reload(0); }

}  // namespace game

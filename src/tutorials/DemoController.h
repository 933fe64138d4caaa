#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace game {

// The demo run: its controls, the tap prompt three seconds in, and the completion popup
// that stops the game until Next (the demo is done) or Retry (play it again) reloads
// the scene.
class DemoController : public platform::Behaviour {
 public:
  static inline platform::Ref<DemoController> instance;
  platform::Ref<platform::GameObject> Hud;
  platform::Ref<platform::GameObject> TapBtn;
  platform::Ref<platform::GameObject> DemoConmpletePop;
  platform::Ref<platform::GameObject> HereYouGo;

  void onStart() override;
  void HereYouGoCall();
  void DemoComplete();
  void NextBtn();
  void RetryBtn();

  static void reflect(platform::Reflector<DemoController>& r);

 private:
  platform::Sequence ShowTapPrompt();
  platform::Sequence CompleteSoon();
  void reload(int demo);
};

}  // namespace game

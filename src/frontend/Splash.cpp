#include "frontend/Splash.h"

#include "monetisation/MobAdsNetwork.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

void Splash::reflect(platform::Reflector<Splash>& r) {
  r.field("textComp", &Splash::textComp)
      .field("letterPause", &Splash::letterPause)
      .field("objective_text", &Splash::objective_text);
}

void Splash::onStart() {
  world().setTimeScale(1.0f);
  sound = platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>());
  objective_text = kMessage;
  startSequence(TypeText());
  startSequence(ShowAppOpen());
}

platform::Sequence Splash::TypeText() {
  co_await platform::wait(0.2f);
  message = objective_text;
  if (platform::Text* t = textComp.get()) t->setText("");
  for (char letter : std::string(message)) {
    if (platform::Text* t = textComp.get()) t->setText(t->text + letter);
    if (platform::AudioSource* s = sound.get()) s->play();
    co_await platform::wait(letterPause);
  }
}

platform::Sequence Splash::ShowAppOpen() {
  co_await platform::wait(3.0f);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowAppOpenAd();
}

}  // namespace game

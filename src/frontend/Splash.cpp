/*
 * Starts two independent sequences when the screen appears: one types the message, the other waits
 * and then asks for the advert, whether or not the typing has finished.
 */
#include "frontend/Splash.h"

#include "common/TypeLetters.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

void Splash::reflect(platform::Reflector<Splash>& r) {
  r.describe(
      "The start-up screen: types its loading message letter by letter and asks for the app-open advert after 3 s.");
  r.field("textComp", &Splash::textComp)
      .field("letterPause", &Splash::letterPause)
      .field("objective_text", &Splash::objective_text);
}

void Splash::onStart() {
  world().setTimeScale(1.0f);
  sound = platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>());
  // Set before TypeText reads it, so a text given in the content for this field is replaced.
  objective_text = kMessage;
  startSequence(TypeText());
  startSequence(ShowAppOpen());
}

platform::Sequence Splash::TypeText() {
  return typeLetters(objective_text, message, textComp, sound, letterPause, 0.2f);
}

platform::Sequence Splash::ShowAppOpen() {
  co_await platform::wait(3.0f);
  // Looked up after the wait; without a manager the sequence simply ends.
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowAppOpenAd();
}

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <string>

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

// The start-up screen: types its loading message letter by letter with a click, and
// asks the advert manager for the app-open advert after 3 s. The advert manager moves
// the game on; the splash loads nothing itself.
class Splash : public platform::Behaviour {
 public:
  static constexpr const char* kMessage = " LOADING\nPLEASE WAIT\n...";

  platform::Ref<platform::Text> textComp;
  platform::Ref<platform::AudioSource> sound;  // the own object's source
  float letterPause = 0.1f;
  std::string objective_text;
  std::string message;

  void onStart() override;
  platform::Sequence TypeText();
  platform::Sequence ShowAppOpen();

  static void reflect(platform::Reflector<Splash>& r);
};

}  // namespace game

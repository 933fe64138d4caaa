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

// Types out, letter by letter, the text its own widget holds in the scene content.
class TextTyper : public platform::Behaviour {
 public:
  float letterPause = 0.1f;
  platform::Ref<platform::AudioSource> sound;

  void onStart() override;
  platform::Sequence TypeText();
  static void reflect(platform::Reflector<TextTyper>& r);

 private:
  std::string message;
  platform::Ref<platform::Text> textComp;
  std::string objective_text;
};

}  // namespace game

#include "scripting/dialogue/TextTyper.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Ref;

void TextTyper::reflect(platform::Reflector<TextTyper>& r) {
  r.describe("Types out its own text widget's text letter by letter.");
  r.field("letterPause", &TextTyper::letterPause).field("sound", &TextTyper::sound);
}

void TextTyper::onStart() {
  sound = Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>());
  // The text to type is the one the widget holds in the scene content.
  if (platform::Text* t = gameObject().getComponent<platform::Text>()) objective_text = t->text;
  startSequence(TypeText());
}

platform::Sequence TextTyper::TypeText() {
  textComp = Ref<platform::Text>(gameObject().getComponent<platform::Text>());
  message = objective_text;
  if (platform::Text* t = textComp.get()) t->setText("");
  for (char letter : std::string(message)) {
    if (platform::Text* t = textComp.get()) t->setText(t->text + letter);
    co_await platform::wait(letterPause);
  }
}

}  // namespace game

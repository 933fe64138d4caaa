/*
 * Types a text as a coroutine that suspends between letters, so the game keeps running meanwhile.
 */
#include "common/TypeLetters.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace game {

platform::Sequence typeLetters(const std::string& text, std::string& message,
                               const platform::Ref<platform::Text>& target,
                               const platform::Ref<platform::AudioSource>& click, const float& letterPause,
                               float startDelay) {
  co_await platform::wait(startDelay);
  message = text;
  if (platform::Text* t = target.get()) t->setText("");
  // Loops over a copy, since message belongs to the owner and may change during a wait.
  for (char letter : std::string(message)) {
    // The handles are looked up again for each letter because their objects may go away between
    // waits.
    if (platform::Text* t = target.get()) t->setText(t->text + letter);
    if (platform::AudioSource* s = click.get()) s->play();
    co_await platform::wait(letterPause);
  }
}

}  // namespace game

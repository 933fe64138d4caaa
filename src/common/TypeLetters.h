#pragma once
// Typing a message into a text widget letter by letter, with a click for each letter:
// the story panel and the splash both type this way.

#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"

#include <string>

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

// After `startDelay` scaled seconds, copies `text` into `message`, clears `target` and
// appends one letter at a time, playing `click` from its start with each and waiting
// `letterPause` after it. The arguments are the owner's own fields, read as the typing
// goes, so the sequence must belong to the component that holds them.
platform::Sequence typeLetters(const std::string& text, std::string& message,
                               const platform::Ref<platform::Text>& target,
                               const platform::Ref<platform::AudioSource>& click, const float& letterPause,
                               float startDelay);

}  // namespace game

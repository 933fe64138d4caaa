/*
 * Declares three independent behaviours; none of them refers to another. Scene objects are held as
 * platform::Ref handles, and each type offers a static reflect taking its own Reflector.
 */
#pragma once
// Chat messages stepped by a key press, a chosen text out of a container, and typed text.

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace game {

HG_ENUM(ShowText, Show, Hide);

class DialogueControllers : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> ChatMessagesContainer;
  std::vector<platform::Ref<platform::GameObject>> ChatMessages;
  int MessageNum = 0;
  bool IsCompleted = false;

  void onStart() override;
  void onUpdate() override;
  void OnSetMessages();
  static void reflect(platform::Reflector<DialogueControllers>& r);
};

class CurrentText : public platform::Behaviour {
 public:
  // The member has the same name as its enum type and hides it inside the class, so the type must
  // stay qualified with game:: here.
  game::ShowText ShowText = game::ShowText::Show;
  platform::Ref<platform::GameObject> TextContainer;
  std::vector<platform::Ref<platform::GameObject>> TextList;
  int TextNumToShow = 0;

  void onStart() override;
  void onCurrentText();
  static void reflect(platform::Reflector<CurrentText>& r);
};

class TextTyper : public platform::Behaviour {
 public:
  float letterPause = 0.1f;
  platform::Ref<platform::AudioSource> sound;

  void onStart() override;
  // Returns a Sequence, the coroutine type that startSequence runs, so the steps can be spread
  // over frames instead of finishing within the call.
  platform::Sequence TypeText();
  static void reflect(platform::Reflector<TextTyper>& r);

 private:
  std::string message;
  platform::Ref<platform::Text> textComp;
  std::string objective_text;
};

}  // namespace game

/*
 * Shows scene texts in three ways: a chat advanced with the Space key, a single text picked by
 * index, and a text typed out letter by letter. The chat and the picker both build their lists
 * from the children of a container, so child order in the scene decides which index means which
 * text. When the chat runs out of messages it tells the task sequencer to move on, which links
 * dialogue to level progress. The typer works alone on the text widget of its own object.
 */
#include "scripting/Dialogue.h"

#include "play/TaskController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;
using platform::Ref;

namespace {
// Collects direct children only, in child order. An empty container reference gives an empty list,
// so callers check the list and not the container.
std::vector<Ref<GameObject>> childrenOf(const Ref<GameObject>& container) {
  std::vector<Ref<GameObject>> out;
  if (GameObject* c = container.get())
    for (std::size_t i = 0; i < c->childCount(); ++i) out.emplace_back(c->child(i));
  return out;
}
}  // namespace

void DialogueControllers::reflect(platform::Reflector<DialogueControllers>& r) {
  r.field("ChatMessagesContainer", &DialogueControllers::ChatMessagesContainer)
      .field("ChatMessages", &DialogueControllers::ChatMessages)
      .field("MessageNum", &DialogueControllers::MessageNum)
      .field("IsCompleted", &DialogueControllers::IsCompleted)
      .op("OnSetMessages", &DialogueControllers::OnSetMessages)
      .rule([](const DialogueControllers& d, std::vector<platform::RuleFinding>& out) {
        // Reports in advance the same condition that makes OnSetMessages stop with a warning: no
        // container, or one without children.
        if (GameObject* c = d.ChatMessagesContainer.get(); !c || c->childCount() == 0)
          out.push_back({"ChatMessagesContainer", "needs at least one message child"});
      });
}

void DialogueControllers::onStart() { OnSetMessages(); }

void DialogueControllers::OnSetMessages() {
  // The list is rebuilt from the container, so entries set earlier in ChatMessages are replaced.
  ChatMessages = childrenOf(ChatMessagesContainer);
  if (ChatMessages.empty()) {
    platform::log::warningf("Chat on '{}' has no messages", gameObject().path());
    return;
  }
  if (GameObject* first = ChatMessages[0].get()) first->setActive(true);
  // MessageNum holds the index of the next message, not the visible one. Starting from 0 it
  // becomes 1 here, since message 0 is already on screen.
  MessageNum = MessageNum + 1;
}

void DialogueControllers::onUpdate() {
  if (!world().system<platform::InputSystem>().keyPressed("Space")) return;
  // With three messages and MessageNum at 1, the first two presses show messages 1 and 2, and the
  // third finds 3 outside the list and ends the chat. The last message stays visible, because the
  // ending branch hides nothing.
  if (MessageNum >= 0 && MessageNum < static_cast<int>(ChatMessages.size())) {
    // Hiding every message, not just the previous one, also clears any that the scene left active.
    for (auto& m : ChatMessages)
      if (GameObject* g = m.get()) g->setActive(false);
    if (GameObject* next = ChatMessages[static_cast<std::size_t>(MessageNum)].get()) next->setActive(true);
    MessageNum = MessageNum + 1;
  } else if (!IsCompleted) {
    platform::log::info("Current Dialogue Has Been Completed");
    if (TaskController* tasks = TaskController::instance.get())
      tasks->TaskUpdateWithDelay(0.5f);
    else
      platform::log::warning("Chat ended with no task sequencer in the scene");
    // Set whether or not a sequencer was found, so further presses neither advance the tasks again
    // nor repeat the warning.
    IsCompleted = true;
  }
}

void CurrentText::reflect(platform::Reflector<CurrentText>& r) {
  r.field("ShowText", &CurrentText::ShowText)
      .field("TextContainer", &CurrentText::TextContainer)
      .field("TextList", &CurrentText::TextList)
      .field("TextNumToShow", &CurrentText::TextNumToShow)
      .op("onCurrentText", &CurrentText::onCurrentText)
      .rule([](const CurrentText& t, std::vector<platform::RuleFinding>& out) {
        const GameObject* c = t.TextContainer.get();
        const std::size_t n = c ? c->childCount() : 0;
        // The index matters only for Show. With three children 0 to 2 pass, and without a
        // container n is 0, so every index is reported.
        if (t.ShowText == game::ShowText::Show && (t.TextNumToShow < 0 || static_cast<std::size_t>(t.TextNumToShow) >= n))
          out.push_back({"TextNumToShow", "must be a child index of TextContainer"});
      });
}

void CurrentText::onStart() {
  // The list must be filled before onCurrentText, which reads only TextList and never the
  // container.
  TextList = childrenOf(TextContainer);
  onCurrentText();
}

void CurrentText::onCurrentText() {
  if (ShowText != game::ShowText::Show && ShowText != game::ShowText::Hide) return;
  // Hiding everything first serves both modes: Hide is then finished, and Show has at most one
  // text to switch on.
  for (auto& t : TextList)
    if (GameObject* g = t.get()) g->setActive(false);
  if (ShowText != game::ShowText::Show) return;
  // A bad index leaves all the texts hidden, because they were switched off above.
  if (TextNumToShow < 0 || TextNumToShow >= static_cast<int>(TextList.size())) {
    platform::log::warningf("Text index {} is outside the {} texts of '{}'", TextNumToShow, TextList.size(),
                            gameObject().path());
    return;
  }
  if (GameObject* g = TextList[static_cast<std::size_t>(TextNumToShow)].get()) g->setActive(true);
}

void TextTyper::reflect(platform::Reflector<TextTyper>& r) {
  r.field("letterPause", &TextTyper::letterPause).field("sound", &TextTyper::sound);
}

void TextTyper::onStart() {
  // Replaces whatever was assigned to sound with the source on this object, or with an empty
  // reference if there is none.
  sound = Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>());
  // The text to type is the one the widget holds in the scene content.
  if (platform::Text* t = gameObject().getComponent<platform::Text>()) objective_text = t->text;
  // Must come after the text has been saved, because TypeText clears the widget before it types.
  startSequence(TypeText());
}

platform::Sequence TextTyper::TypeText() {
  textComp = Ref<platform::Text>(gameObject().getComponent<platform::Text>());
  message = objective_text;
  if (platform::Text* t = textComp.get()) t->setText("");
  // Loops over a copy, so a change to message during a wait can't disturb the iteration.
  for (char letter : std::string(message)) {
    // The widget is resolved again for each letter because it may have gone during the wait. At a
    // letterPause of 0.1, a text of 20 letters takes about 2 seconds.
    if (platform::Text* t = textComp.get()) t->setText(t->text + letter);
    co_await platform::wait(letterPause);
  }
}

}  // namespace game

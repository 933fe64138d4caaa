#include "scripting/dialogue/DialogueControllers.h"

#include "play/TaskController.h"
#include "scripting/dialogue/ChildRefs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace game {

using platform::GameObject;

void DialogueControllers::reflect(platform::Reflector<DialogueControllers>& r) {
  r.describe("On a task: a chat whose messages are stepped with Space; the last one ends the task.");
  r.field("ChatMessagesContainer", &DialogueControllers::ChatMessagesContainer)
      .field("ChatMessages", &DialogueControllers::ChatMessages)
      .field("MessageNum", &DialogueControllers::MessageNum)
      .field("IsCompleted", &DialogueControllers::IsCompleted)
      .op("OnSetMessages", &DialogueControllers::OnSetMessages)
      .rule("ChatMessagesContainer has at least one message child", [](const DialogueControllers& d, std::vector<platform::RuleFinding>& out) {
        if (GameObject* c = d.ChatMessagesContainer.get(); !c || c->childCount() == 0)
          out.push_back({"ChatMessagesContainer", "needs at least one message child"});
      });
}

void DialogueControllers::onStart() { OnSetMessages(); }

void DialogueControllers::OnSetMessages() {
  ChatMessages = childRefs(ChatMessagesContainer);
  if (ChatMessages.empty()) {
    platform::log::warningf("Chat on '{}' has no messages", gameObject().path());
    return;
  }
  if (GameObject* first = ChatMessages[0].get()) first->setActive(true);
  MessageNum = MessageNum + 1;
}

void DialogueControllers::onUpdate() {
  if (!world().system<platform::InputSystem>().keyPressed("Space")) return;
  if (MessageNum >= 0 && MessageNum < static_cast<int>(ChatMessages.size())) {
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
    IsCompleted = true;
  }
}

}  // namespace game

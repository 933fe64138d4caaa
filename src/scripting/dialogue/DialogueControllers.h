#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// Chat messages stepped by a key press; the end of the chat updates the task.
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

}  // namespace game

#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// Once, when it starts: its children grow from nothing to full size one after another,
// 0.01 s apart, each over 0.5 s. Children before CurrentCount are left at nothing.
class SerialSize_Tween : public platform::Behaviour {
 public:
  int MaxCount = 0;
  int CurrentCount = 0;

  void onStart() override;
  void OnScale();
  static void reflect(platform::Reflector<SerialSize_Tween>& r);
};

}  // namespace game

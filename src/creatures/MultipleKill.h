#pragma once
// A kill goal: as many kills as its object has children (the animals to hunt, placed
// under it); the kill that reaches the count completes the level, and so does every
// later one.

#include "common/WarnOnce.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

class MultipleKill : public platform::Behaviour {
 public:
  int KillCount = 0;  // kills still needed
  static inline platform::Ref<MultipleKill> instance;  // the goal that started last

  void onStart() override;
  void OnKill();

  static void reflect(platform::Reflector<MultipleKill>& r);

 private:
  WarnOnce once_;
};

}  // namespace game

#pragma once
// A row of checkpoints of which exactly one is active; reaching it activates the next.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

class CheckPoints : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Cp_Container;
  std::vector<platform::Ref<platform::GameObject>> Cp;  // filled at start, in child order
  int CP_Num = 0;
  static inline platform::Ref<CheckPoints> instance;  // the chain that started last

  void onStart() override;

  void OnGetCP();

  // The checkpoint at CP_Num; nullptr once the chain has run past its last one, before
  // it starts, or when its entry is gone.
  platform::GameObject* current() const;

  static void reflect(platform::Reflector<CheckPoints>& r);
};

}  // namespace game

#pragma once
// The look of AILook every frame and quicker, with a search radius: only objects nearer
// than `Distance` are picked.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace game {

class AILookUpdated : public platform::Behaviour {
 public:
  static constexpr float kTurnRate = 20.0f;  // fraction of the way per second

  std::vector<std::string> TargetTag{"Face"};
  float Distance = 1000.0f;
  platform::Ref<platform::GameObject> target;

  void onUpdate() override;

  static void reflect(platform::Reflector<AILookUpdated>& r);
};

}  // namespace game

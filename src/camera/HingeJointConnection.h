#pragma once
// Links the children of its object into a chain of hinge joints when the scene starts:
// each child's joint takes the next child's body. The last child's joint keeps what the
// scene gave it.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

class HingeJointConnection : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> Objects;  // the children, filled at start

  void onStart() override;

  static void reflect(platform::Reflector<HingeJointConnection>& r);
};

}  // namespace game

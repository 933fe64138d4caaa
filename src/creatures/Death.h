#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// A deadly zone: the horse's "Finish" marker entering it fails the level, once.
class Death : public platform::Behaviour {
 public:
  bool TaskDone = false;

  void onTriggerEnter(platform::Collider& other) override;

  static void reflect(platform::Reflector<Death>& r);
};

}  // namespace game

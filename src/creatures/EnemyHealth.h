#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

namespace game {

// An enemy's death flag and attack hit zone, read and switched by its chase.
class EnemyHealth : public platform::Behaviour {
 public:
  bool isDead = false;
  platform::Ref<platform::Collider> mAttackTrigger;
  // Nothing sets it: the attack hooks that reach for it skip while it is empty.
  static inline platform::Ref<EnemyHealth> instance;

  static void reflect(platform::Reflector<EnemyHealth>& r);
};

}  // namespace game

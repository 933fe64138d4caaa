/*
 * Exposes the death flag, the attack collider and the class-wide instance to the registry; no
 * behaviour runs here.
 */
#include "creatures/EnemyHealth.h"

#include "platform/physics/Collider.h"

namespace game {

void EnemyHealth::reflect(platform::Reflector<EnemyHealth>& r) {
  r.describe("An enemy's health; dead once it reaches 0.");
  r.instance(&EnemyHealth::instance)
      .field("isDead", &EnemyHealth::isDead)
      .field("mAttackTrigger", &EnemyHealth::mAttackTrigger);
}

}  // namespace game

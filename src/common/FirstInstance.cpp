/*
 * Destroys a copy, alone or with its object, and returns false, which stops keepFirstInstance from
 * pointing the shared handle at it; any other instance is kept.
 */
#include "common/FirstInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game::detail {

bool keepOrLeave(platform::Component& self, bool isCopy, CopyLeaves leaves) {
  platform::World& world = self.world();
  if (isCopy) {
    if (leaves == CopyLeaves::Alone)
      world.destroy(&self);
    else
      world.destroy(&self.gameObject());
    return false;
  }
  world.keepAcrossLoads(&self.gameObject());
  return true;
}

}  // namespace game::detail

#include "creatures/RegisterCreatures.h"

namespace game {

void register_creatures(platform::Registry& registry) {
  (void)registry;
}

}  // namespace game

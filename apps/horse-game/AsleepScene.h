#pragma once

#include "platform/core/World.h"

namespace platform {
class Registry;
}

namespace app {

// Builds a scene into `world` without waking anything: no Awake, no Start, no frame. Tools
// that only read what a scene holds (its level table, its zones) use this.
inline void buildAsleep(platform::World& world, const platform::Registry& registry,
                        platform::SceneBuild& build) {
  world.setRegistry(&registry);
  platform::World::Assembly assembly(world);
  build.build(world);
  assembly.cancel();
}

}  // namespace app

#pragma once

#include "platform/core/World.h"
#include "platform/device/Device.h"

namespace game {

// The device reports a connection through mobile data or a local network.
inline bool deviceOnline(platform::World& world) {
  return world.system<platform::Device>().reachability() != platform::Reachability::NotReachable;
}

}  // namespace game

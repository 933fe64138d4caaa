#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers the creatures of a level: enemies and their chase, drones, waypoint movers,
// the kill counter, the sweeping task and the animator hooks.
void register_creatures(platform::Registry& registry);
}  // namespace game

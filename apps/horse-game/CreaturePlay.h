#pragma once
// The built-in player's part in the creature levels: an enemy still standing or a trash
// patch still to sweep is where it rides when the level marks no other objective, and
// it strikes whenever an enemy is within the rider's reach.

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace app {

// The nearest living enemy or unswept trash patch; nullptr when there is none.
platform::GameObject* creatureObjective(platform::World& world, const platform::Vec3& from);

// Strikes when the rider carries a strike and a living enemy is within its reach.
void strikeWithinReach(platform::World& world, platform::GameObject& rider);

}  // namespace app

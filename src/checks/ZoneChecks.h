#pragma once
// Trigger zones: a component that reacts to colliders entering its object needs a
// trigger collider there, and the tag it waits for must be carried by some collider.

#include "platform/content/Registry.h"

#include <vector>

namespace game {

void checkZones(platform::World& world, std::vector<platform::SceneFinding>& out);

}  // namespace game

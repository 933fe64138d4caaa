#pragma once
// A gameplay scene's levels as a whole: every level tree runs a task sequencer that
// starts at its first task, every objective can be reached on the navigation mesh from
// the level's start marker, and the zones the player's GameController reacts to by name
// are spelt exactly.

#include "platform/content/Registry.h"

#include <vector>

namespace game {

void checkLevels(platform::World& world, std::vector<platform::SceneFinding>& out);

}  // namespace game

#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers every game component type, enum and operation with the registry.
void register_game(platform::Registry& registry);
}  // namespace game

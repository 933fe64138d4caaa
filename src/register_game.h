#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers every game component type, enum and operation with the registry.
void register_game(platform::Registry& registry);
// A new launch of the app: the class-wide values that live for one run start over.
void start_run();
}  // namespace game

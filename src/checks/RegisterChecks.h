#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers the checks validation runs on a level as a whole.
void register_checks(platform::Registry& registry);
}  // namespace game

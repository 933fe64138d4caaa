#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers the checks validation runs on a whole level and across the catalogue.
void register_checks(platform::Registry& registry);
}  // namespace game

#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers the checkpoint chain, the objective marker and the path line.
void register_guidance(platform::Registry& registry);
}  // namespace game

#pragma once

namespace platform {
class Registry;
}

namespace game {

// Fades, blinkers and material effects; environment and fog; tweened and scripted
// motion; scary effects; editor aids and tags.
void register_effects(platform::Registry& registry);

}  // namespace game

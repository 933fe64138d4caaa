/*
 * Declares the function that adds the gameplay components to a registry.
 */
#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_play(platform::Registry& registry);
}

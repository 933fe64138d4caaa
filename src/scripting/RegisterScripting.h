/*
 * Declares the one registration call; Registry passes by reference, so a forward declaration
 * suffices.
 */
#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_scripting(platform::Registry& registry);
}

/*
 * Declares the function that adds the monetisation components to a platform registry.
 */
#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_monetisation(platform::Registry& registry);
}

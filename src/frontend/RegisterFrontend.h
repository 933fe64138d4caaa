/*
 * Declares the frontend registration function, with Registry forward declared for the reference.
 */
#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_frontend(platform::Registry& registry);
}

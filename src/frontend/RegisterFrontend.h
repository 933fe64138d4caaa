#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_frontend(platform::Registry& registry);
// The class-wide values that live for a run of the app start over (a new launch).
void start_frontend_run();
}  // namespace game

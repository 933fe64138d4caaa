#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_tutorials(platform::Registry& registry);
}

#pragma once

namespace platform {

class Registry;

// NavMeshSettings, NavWalkable, NavMeshAgent.
void register_nav(Registry& registry);

}  // namespace platform

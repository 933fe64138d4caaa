/*
 * Adds the three navigation component types to the given registry, each under a string equal to
 * its class name.
 */
#include "platform/nav/RegisterNav.h"

#include "platform/content/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavWalkable.h"

namespace platform {

void register_nav(Registry& registry) {
  registry.add<NavMeshSettings>("NavMeshSettings");
  registry.add<NavWalkable>("NavWalkable");
  registry.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace platform

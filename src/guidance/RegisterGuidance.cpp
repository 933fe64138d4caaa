/*
 * Adds the five guidance behaviours to the registry, each under a string equal to its class name,
 * so that they can be found by name.
 */
#include "guidance/RegisterGuidance.h"

#include "guidance/CheckPoints.h"
#include "guidance/CheckTriggers.h"
#include "guidance/LocationMarker.h"
#include "guidance/PathDrawer.h"
#include "guidance/Point.h"

namespace game {

void register_guidance(platform::Registry& registry) {
  registry.add<CheckPoints>("CheckPoints");
  registry.add<CheckTriggers>("CheckTriggers");
  registry.add<Point>("Point");
  registry.add<LocationMarker>("LocationMarker");
  registry.add<PathDrawer>("PathDrawer");
}

}  // namespace game

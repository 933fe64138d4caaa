#include "platform/nav/NavMeshSettings.h"

#include "platform/content/Registry.h"

namespace platform {

void NavMeshSettings::reflect(Reflector<NavMeshSettings>& r) {
  r.describe("The navigation mesh settings of the scene (agent size, climb, cell size); one per scene.");
  r.field("agentRadius", &NavMeshSettings::agentRadius)
      .field("agentHeight", &NavMeshSettings::agentHeight)
      .field("maxClimb", &NavMeshSettings::maxClimb)
      .field("maxSlope", &NavMeshSettings::maxSlope)
      .field("cellSize", &NavMeshSettings::cellSize)
      .field("cellHeight", &NavMeshSettings::cellHeight);
}

nav::NavSettings NavMeshSettings::buildSettings() const {
  nav::NavSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.maxClimb = maxClimb;
  s.maxSlope = maxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  return s;
}

}  // namespace platform

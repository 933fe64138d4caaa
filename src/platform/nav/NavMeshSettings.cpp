/*
 * Registers the scene's mesh build parameters for reflection, together with the rule that checks
 * them, and copies them into the plain struct the mesh build takes.
 */
#include "platform/nav/NavMeshSettings.h"

#include "platform/content/Registry.h"

#include <fmt/format.h>

namespace platform {

void NavMeshSettings::reflect(Reflector<NavMeshSettings>& r) {
  r.describe("The navigation mesh settings of the scene (agent size, climb, cell size); one per scene.");
  r.field("agentRadius", &NavMeshSettings::agentRadius)
      .field("agentHeight", &NavMeshSettings::agentHeight)
      .field("maxClimb", &NavMeshSettings::maxClimb)
      .field("maxSlope", &NavMeshSettings::maxSlope)
      .field("cellSize", &NavMeshSettings::cellSize)
      .field("cellHeight", &NavMeshSettings::cellHeight)
      .rule("cellSize and cellHeight are above 0, agentHeight and agentRadius are not negative",
            [](const NavMeshSettings& n, std::vector<RuleFinding>& out) {
              // A cell of no size divides the scene into endless cells: the mesh build fails.
              if (!(n.cellSize > 0.0f)) out.push_back({"cellSize", fmt::format("must be above 0, got {}", n.cellSize)});
              // The negated comparison catches NaN as well: NaN > 0 is false and gets reported,
              // while a test for <= 0 would let it through.
              if (!(n.cellHeight > 0.0f))
                out.push_back({"cellHeight", fmt::format("must be above 0, got {}", n.cellHeight)});
              // Zero passes, -0.5 does not. The checks are independent, so one run can report
              // several fields.
              if (!(n.agentHeight >= 0.0f))
                out.push_back({"agentHeight", fmt::format("must not be negative, got {}", n.agentHeight)});
              if (!(n.agentRadius >= 0.0f))
                out.push_back({"agentRadius", fmt::format("must not be negative, got {}", n.agentRadius)});
            });
}

nav::NavSettings NavMeshSettings::buildSettings() const {
  // Fields not assigned below, such as tileSize (48) and minRegionArea (2), keep their NavSettings
  // defaults.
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

/*
 * Turns an object's box into input for the mesh build: enabling it brings up the NavSystem, and
 * addTo() hands over the box in world space.
 */
#include "platform/nav/NavWalkable.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSystem.h"

#include <glm/common.hpp>

namespace platform {

void NavWalkable::reflect(Reflector<NavWalkable>& r) {
  r.describe("A box the navigation mesh is built on (ground, ramps), or cut out of it when it is an obstacle.");
  r.field("size", &NavWalkable::size)
      .field("center", &NavWalkable::center)
      .field("area", &NavWalkable::area)
      .field("obstacle", &NavWalkable::obstacle);
}

void NavWalkable::onEnable() { world().system<NavSystem>(); }

bool NavWalkable::addTo(nav::NavGeometry& geometry) const {
  // Obstacles skip this check because their area is not used. For the others it must come before
  // the narrowing cast below, which would turn 256 into area 0.
  if (!obstacle && (area < 0 || area > static_cast<int>(nav::kMaxArea))) {
    log::warningf("NavWalkable on '{}': area {} is out of 0..{}; left out", gameObject().path(),
                  area, nav::kMaxArea);
    return false;
  }
  const Transform& t = transform();
  const nav::NavArea navArea = obstacle ? nav::kObstacle : static_cast<nav::NavArea>(area);
  // A mirrored object has a negative scale, so the extents are made positive: size 2 at scale -3
  // gives 6.
  return geometry.addBox(t.transformPoint(center), t.rotation(), glm::abs(size * t.lossyScale()),
                         navArea);
}

}  // namespace platform

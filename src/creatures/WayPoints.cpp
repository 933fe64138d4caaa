/*
 * Steers an object around a closed list of waypoints, turning it to face the current one and
 * moving it forward on each update. The choice of waypoint lives in one helper, which repairs a
 * bad index and passes over unset entries, so the movement code deals only with a usable point or
 * none. Stop is compared with a distance and acts as an arrival radius.
 */
#include "creatures/WayPoints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

#include <fmt/format.h>

namespace game {

using platform::GameObject;

void WayPoints::reflect(platform::Reflector<WayPoints>& r) {
  r.describe("Moves its object through the waypoints in a loop, waiting Stop seconds at each.");
  r.field("wayPoints", &WayPoints::wayPoints)
      .field("thisTransform", &WayPoints::thisTransform)
      .field("Stop", &WayPoints::Stop)
      .field("wayPointIndex", &WayPoints::wayPointIndex)
      .field("rotationSpeed", &WayPoints::rotationSpeed)
      .field("speed", &WayPoints::speed)
      .rule("wayPoints is not empty, its entries are set, wayPointIndex is within them and Stop is above 0", [](const WayPoints& w, std::vector<platform::RuleFinding>& out) {
        // An empty list ends the check here, as index 0 would otherwise be reported as well for
        // lying outside 0 waypoints.
        if (w.wayPoints.empty()) {
          out.push_back({"wayPoints", "needs at least one waypoint"});
          return;
        }
        for (std::size_t i = 0; i < w.wayPoints.size(); ++i)
          if (!w.wayPoints[i])
            out.push_back({fmt::format("wayPoints[{}]", i), "is not set; the loop skips it",
                           true});
        if (w.wayPointIndex < 0 || static_cast<std::size_t>(w.wayPointIndex) >= w.wayPoints.size())
          out.push_back({"wayPointIndex", fmt::format("start index {} is outside the {} waypoints", w.wayPointIndex,
                                                      w.wayPoints.size())});
        // Written as a negation so that a NaN is reported too.
        if (!(w.Stop > 0.0f))
          out.push_back({"Stop",
                         fmt::format("arrival radius {}: the mover never comes nearer than that and stays on "
                                     "its first waypoint",
                                     w.Stop),
                         true});
      });
}

// Replaces whatever was assigned before, so the component moves its own object.
void WayPoints::onStart() { thisTransform = platform::Ref<GameObject>(&gameObject()); }

// One flag covers all the reasons: after the first warning, a different problem on the same object
// is not logged.
void WayPoints::warnOnce(const char* why) {
  if (warned_) return;
  warned_ = true;
  platform::log::warningf("WayPoints on \"{}\": {}", gameObject().path(), why);
}

GameObject* WayPoints::current() {
  const auto count = static_cast<int>(wayPoints.size());
  if (count == 0) {
    warnOnce("no waypoints; it stays where it is");
    return nullptr;
  }
  if (wayPointIndex < 0 || wayPointIndex >= count) {
    warnOnce("waypoint index outside the list; the loop starts over from the first");
    wayPointIndex = 0;
  }
  // At most one lap, so a list with no set entry ends instead of looping forever. From index 1 in
  // a list of A, unset, B, it moves on to 2 and returns B; the new index is kept.
  for (int tried = 0; tried < count; ++tried) {
    if (GameObject* point = wayPoints[static_cast<std::size_t>(wayPointIndex)].get()) return point;
    wayPointIndex = (wayPointIndex + 1) % count;
  }
  warnOnce("none of its waypoints is set; it stays where it is");
  return nullptr;
}

void WayPoints::onUpdate() {
  GameObject* mover = thisTransform.get();
  GameObject* point = current();
  if (!mover || !point) return;
  platform::Transform& t = mover->transform();
  if (platform::math::distance(t.position(), point->transform().position()) < Stop) {
    wayPointIndex = (wayPointIndex + 1) % static_cast<int>(wayPoints.size());
    // Looked up again because the next entry may be unset, and so that this same update already
    // heads for the new point.
    point = current();
    if (!point) return;
  }
  // The turn comes first because the step below follows the forward direction it sets.
  t.lookAt(point->transform().position(), platform::math::kUp);
  t.translate(t.forward() * (static_cast<float>(speed) * deltaTime()), true);
}

}  // namespace game

#pragma once
// The navigation build settings of a scene: one per scene (the first active one counts;
// without one the defaults below apply). Lengths in metres, angles in degrees.

#include "platform/core/Component.h"
#include "platform/nav/NavTypes.h"

namespace platform {

template <class T>
class Reflector;

class NavMeshSettings : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  float cellSize = 0.3f;
  float cellHeight = 0.2f;

  static void reflect(Reflector<NavMeshSettings>& r);

  nav::NavSettings buildSettings() const;
};

}  // namespace platform

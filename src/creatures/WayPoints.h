#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// Drives an object round a closed loop of waypoints: it faces the current one, moves
// forward at `speed`, and takes the next one once nearer than `Stop`.
class WayPoints : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> wayPoints;
  platform::Ref<platform::GameObject> thisTransform;
  float Stop = 0.0f;
  int wayPointIndex = 0;
  float rotationSpeed = 0.0f;
  int speed = 10;

  void onStart() override;
  void onUpdate() override;

  static void reflect(platform::Reflector<WayPoints>& r);

 private:
  // The waypoint at wayPointIndex, moving the index on past unset or removed entries;
  // nullptr when the list holds none.
  platform::GameObject* current();
  void warnOnce(const char* why);

  bool warned_ = false;
};

}  // namespace game

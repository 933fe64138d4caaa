#pragma once
// The built-in player's way with a kill goal: while one is under way it hunts the animals
// that count toward it, nearest first. It rides at the animal until its hoof lands a hit,
// backs off out of the animal's reach, and rides at it again.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>

namespace platform {
class GameObject;
}

namespace app {

class Hunter {
 public:
  using Steer = std::function<void(const platform::Vec3& target)>;

  // One frame of the hunt; false (and no steering) when no kill goal is under way.
  bool update(platform::GameObject& rider, const Steer& steer);

  static constexpr float kBackOff = 10.0f;  // metres from the animal before the next charge
  // Seconds of backing off at most: a retreat point off the mesh (by a wall, the edge of
  // the ground) is never reached, and an animal that gives chase never falls behind.
  static constexpr double kBackOffTime = 3.0;

 private:
  platform::Ref<platform::GameObject> prey_;
  float lastHealth_ = 0.0f;
  bool backingOff_ = false;
  platform::Vec3 retreat_{0.0f};
  double backOffSince_ = 0.0;
};

}  // namespace app

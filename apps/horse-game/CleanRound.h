#pragma once
// The built-in player's way through the gates of a course where a touched wing costs a
// life (a stock of lives in the scene): it lines up a few metres before the current
// gate when it comes at it from the side, rides through along the gate's own axis, and
// carries on straight, clear of the wings, before it turns for the next one. A gate is
// the current checkpoint of the chain; its object's forward is the way it is ridden
// (either way round).

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <optional>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace app {

class CleanRound {
 public:
  using Steer = std::function<void(const platform::Vec3& target)>;

  // One frame; false (and no steering) when the usual ride to the objective will do.
  bool update(platform::World& world, platform::GameObject& rider, const Steer& steer);

  static constexpr float kLineUp = 3.5f;       // metres before the gate line
  static constexpr float kRideOn = 4.0f;       // metres past it
  static constexpr float kStraightEnough = 0.8f;  // cosine of the angle that needs no line-up
  static constexpr double kAtMost = 2.0;       // game seconds for either, should something stand in the way

 private:
  platform::Ref<platform::GameObject> gate_;
  std::optional<platform::Vec3> target_;
  bool lineUpDone_ = false;
  double since_ = 0.0;
};

}  // namespace app

#pragma once
// Moves one agent along a path on a NavMesh: speed ramps with the acceleration, the agent
// keeps to the straight-path corners and to the surface height, and it turns about the
// vertical axis toward where it is going. Pure logic: the caller owns the transform, hands
// it in each step and takes the new one back.
//
// The motor remembers the mesh it planned on. If that mesh is rebuilt the next step plans
// again to the same destination; if it is destroyed the motor drops its path and stands.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavTypes.h"

namespace platform::nav {

struct AgentSettings {
  float speed = 3.5f;             // top speed along the path
  float acceleration = 8.0f;      // speed gained or lost per second; 0 never changes speed
  float angularSpeed = 120.0f;    // degrees per second about the vertical axis; 0 never turns
  float stoppingDistance = 0.0f;  // arrive this far (along the path) before the end
  bool autoBraking = true;        // slow down to stop at the stopping distance
  AreaMask areaMask = kAllAreas;
};

enum class AgentPathStatus : std::uint8_t { None, Complete, Partial };

class AgentMotor {
 public:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  explicit AgentMotor(const AgentSettings& settings = {});

  // Negative or non-finite values are replaced by 0 with a warning.
  void setSettings(const AgentSettings& settings);
  const AgentSettings& settings() const noexcept { return settings_; }

  // Plans from `position` to `destination` now. False (and no path) when either is not
  // within the mesh's snap distance; an unreachable destination gives a Partial path to the
  // nearest reachable point. The current speed carries over.
  bool setDestination(const NavMesh& mesh, const glm::vec3& position, const glm::vec3& destination);
  void resetPath();

  // Advances by dt seconds from `position`. The first step after planning puts the agent on
  // the mesh; a position moved by someone else between steps is followed from where it is
  // (and planned from again when it is far from where the motor left it).
  Pose step(float dt, const glm::vec3& position, const glm::quat& rotation);

  // Stopped agents brake at their acceleration and keep their path.
  void setStopped(bool stopped) noexcept { stopped_ = stopped; }
  bool isStopped() const noexcept { return stopped_; }

  bool hasPath() const noexcept { return !corners_.empty(); }
  AgentPathStatus pathStatus() const noexcept;
  bool arrived() const noexcept { return arrived_; }

  // Length of the path still ahead of the agent (0 without a path).
  float remainingDistance() const noexcept;
  const std::vector<glm::vec3>& corners() const noexcept { return corners_; }
  glm::vec3 steeringTarget() const noexcept;  // the next corner, or the position without a path
  glm::vec3 destination() const noexcept { return destination_; }  // as asked for
  glm::vec3 position() const noexcept { return position_; }        // where the last step left the agent
  glm::vec3 velocity() const noexcept { return velocity_; }
  float speed() const noexcept { return speed_; }

 private:
  bool plan(NavMesh::Impl& mesh, const glm::vec3& from);
  void stand();

  AgentSettings settings_;
  std::weak_ptr<NavMesh::Impl> mesh_;
  std::uint64_t generation_ = 0;

  std::vector<glm::vec3> corners_;
  std::vector<float> tail_;  // tail_[i]: path length from corner i to the end
  std::size_t next_ = 0;     // index of the corner being walked to
  bool complete_ = false;
  bool arrived_ = false;
  bool stopped_ = false;

  glm::vec3 destination_{0.0f};
  glm::vec3 position_{0.0f};   // where the motor last left the agent, on the surface
  std::uint64_t polygon_ = 0;  // the mesh polygon under position_
  float speed_ = 0.0f;
  glm::vec3 velocity_{0.0f};
};

}  // namespace platform::nav

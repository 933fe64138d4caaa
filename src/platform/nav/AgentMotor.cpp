/*
 * Walks an agent along a planned list of corners, one time step at a time. plan() fills the
 * corners, the path lengths behind them and the agent's place on the mesh, or clears the path when
 * there is none. step() first brings that state into line with the mesh and the position handed
 * in, then chooses a speed, spends the resulting distance corner by corner and turns toward the
 * actual movement. Arrival stops the agent but keeps the corners, so the path status stays
 * readable.
 */
#include "platform/nav/AgentMotor.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/nav/NavInternal.h"

namespace platform::nav {
namespace {

// polygon_ holds the reference in 64 bits and step() casts it back; a wider type would lose bits
// there.
static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t));

constexpr float kArriveEpsilon = 1e-3f;
// A handed-in position closer than this (horizontally) to where the motor left the agent
// is taken as the motor's own; further than kReplanDistance, the path is planned again.
constexpr float kResyncDistance = 1e-3f;
constexpr float kReplanDistance = 1.0f;
constexpr float kPi = 3.14159265358979f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float horizontalDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float nonNegative(float value, const char* name) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  log::warningf("agent: {} {} replaced by 0", name, value);
  return 0.0f;
}

// Lands exactly on the target instead of overshooting. With steps of 0.8, a speed going from 0 to
// 3.5 runs 0.8, 1.6, 2.4, 3.2, 3.5.
float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

AgentMotor::AgentMotor(const AgentSettings& settings) { setSettings(settings); }

void AgentMotor::setSettings(const AgentSettings& settings) {
  // The current path is not planned again: a new area mask limits movement from the next step, but
  // the corners change only with the next plan.
  settings_ = settings;
  settings_.speed = nonNegative(settings.speed, "speed");
  settings_.acceleration = nonNegative(settings.acceleration, "acceleration");
  settings_.angularSpeed = nonNegative(settings.angularSpeed, "angular speed");
  settings_.stoppingDistance = nonNegative(settings.stoppingDistance, "stopping distance");
}

bool AgentMotor::setDestination(const NavMesh& mesh, const glm::vec3& position,
                                const glm::vec3& destination) {
  mesh_ = mesh.impl_;
  destination_ = destination;
  if (!mesh.impl_ || !finite(position) || !finite(destination)) {
    resetPath();
    return false;
  }
  return plan(*mesh.impl_, position);
}

bool AgentMotor::plan(NavMesh::Impl& mesh, const glm::vec3& from) {
  generation_ = mesh.generation;
  detail::PathResult result = mesh.findPath(from, destination_, settings_.areaMask);
  if (result.path.corners.empty()) {
    resetPath();
    return false;
  }
  corners_ = std::move(result.path.corners);
  complete_ = result.path.complete;
  tail_.assign(corners_.size(), 0.0f);
  // Summed from the end backwards: segments of 3 and 4 give 7, 4, 0. A single corner skips the
  // loop, and next_ is then past the end, which counts as no distance left.
  for (std::size_t i = corners_.size() - 1; i > 0; --i) {
    tail_[i - 1] = tail_[i] + glm::distance(corners_[i - 1], corners_[i]);
  }
  next_ = 1;  // corner 0 is the start itself
  position_ = result.start.position;
  polygon_ = result.start.ref;
  arrived_ = false;
  // Planning from within the stopping distance arrives at once and drops the speed carried over.
  if (remainingDistance() <= settings_.stoppingDistance + kArriveEpsilon) {
    arrived_ = true;
    stand();
  }
  return true;
}

void AgentMotor::resetPath() {
  corners_.clear();
  tail_.clear();
  next_ = 0;
  complete_ = false;
  arrived_ = false;
  polygon_ = 0;
  stand();
}

void AgentMotor::stand() {
  speed_ = 0.0f;
  velocity_ = glm::vec3(0.0f);
}

AgentPathStatus AgentMotor::pathStatus() const noexcept {
  if (corners_.empty()) return AgentPathStatus::None;
  return complete_ ? AgentPathStatus::Complete : AgentPathStatus::Partial;
}

float AgentMotor::remainingDistance() const noexcept {
  if (next_ >= corners_.size()) return 0.0f;
  return glm::distance(position_, corners_[next_]) + tail_[next_];
}

glm::vec3 AgentMotor::steeringTarget() const noexcept {
  if (corners_.empty()) return position_;
  return next_ < corners_.size() ? corners_[next_] : corners_.back();
}

AgentMotor::Pose AgentMotor::step(float dt, const glm::vec3& position, const glm::quat& rotation) {
  Pose out{position, rotation};
  if (!std::isfinite(dt) || dt <= 0.0f || !finite(position)) return out;
  if (corners_.empty()) {
    stand();
    return out;
  }
  // The locked pointer keeps the mesh alive for the whole step.
  const std::shared_ptr<NavMesh::Impl> mesh = mesh_.lock();
  if (!mesh || !mesh->ready()) {
    log::warning("agent: the navmesh it planned on is gone; path dropped");
    resetPath();
    return out;
  }

  if (mesh->generation != generation_) {
    // A failed plan() has already reset the path, so the pose goes back as it came in.
    if (!plan(*mesh, position)) return out;
  } else if (const float moved = horizontalDistance(position, position_); moved > kResyncDistance) {
    if (moved > kReplanDistance) {
      if (!plan(*mesh, position)) return out;
    } else {
      detail::Location here;
      // A small shift, say 0.5, keeps the corners and only finds the agent's new place on the
      // mesh. An agent that has arrived stays there; only a replan clears arrived_ and lets it
      // walk back.
      if (!mesh->nearest(position, mesh->snapDistance, settings_.areaMask, here)) {
        resetPath();
        return out;
      }
      position_ = here.position;
      polygon_ = here.ref;
    }
  }

  const glm::vec3 start = position_;
  const float goal = remainingDistance() - settings_.stoppingDistance;
  float target = (stopped_ || arrived_) ? 0.0f : settings_.speed;
  // The highest speed that can still brake to zero in the distance left, from v² = 2·a·d:
  // acceleration 8 with 1 to go allows 4.
  if (settings_.autoBraking)
    target = std::min(target, std::sqrt(2.0f * settings_.acceleration * std::max(goal, 0.0f)));
  speed_ = moveTowards(speed_, target, settings_.acceleration * dt);

  float budget = speed_ * dt;
  if (!arrived_) budget = std::min(budget, std::max(goal, 0.0f));
  const float intended = budget;
  // With a budget of 0.5 and a corner 0.2 away, the agent reaches the corner and spends 0.3 on the
  // next segment. A zero-length segment counts as reached, so the division by segment is never by
  // zero. Each pass advances next_, uses up the budget or breaks, so the loop ends.
  while (budget > 0.0f && next_ < corners_.size()) {
    const glm::vec3 corner = corners_[next_];
    const float segment = glm::distance(position_, corner);
    const bool reached = segment <= budget;
    const glm::vec3 to = reached ? corner : position_ + (corner - position_) * (budget / segment);
    budget = reached ? budget - segment : 0.0f;
    detail::Location from;
    from.ref = static_cast<dtPolyRef>(polygon_);
    from.position = position_;
    detail::Location moved;
    if (!mesh->moveAlong(from, to, settings_.areaMask, moved)) break;
    position_ = moved.position;
    polygon_ = moved.ref;
    if (reached) ++next_;
  }
  const glm::vec3 travelled = position_ - start;
  // Taken from the distance really covered, so it falls below speed_ when the mesh edge holds the
  // agent back.
  velocity_ = travelled / dt;

  if (!arrived_ &&
      (next_ >= corners_.size() || remainingDistance() <= settings_.stoppingDistance + kArriveEpsilon)) {
    arrived_ = true;
    stand();
  } else if (intended > 1e-4f && glm::length(travelled) < 0.1f * intended) {
    // Held up by the mesh edge, e.g. after being pushed off the line: plan from here.
    plan(*mesh, position_);
  }

  // Read only now because the plan() above may have set position_ again.
  out.position = position_;
  const glm::vec3 heading(travelled.x, 0.0f, travelled.z);
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  if (settings_.angularSpeed > 0.0f && glm::length(heading) > 1e-6f &&
      std::hypot(forward.x, forward.z) > 1e-6f) {
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(heading.x, heading.z);
    const float maxTurn = settings_.angularSpeed * kPi / 180.0f * dt;
    // remainder() picks the shorter way round: from 170 to -170 degrees is -340, which becomes 20.
    // At 120 degrees per second and a dt of 0.1, the turn is then limited to 12.
    const float turn = std::clamp(std::remainder(wanted - current, 2.0f * kPi), -maxTurn, maxTurn);
    // Multiplying from the left turns about the world's vertical axis, so a tilt already in the
    // rotation is kept.
    out.rotation = glm::normalize(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * rotation);
  }
  return out;
}

}  // namespace platform::nav

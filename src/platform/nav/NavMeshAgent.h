#pragma once
// Walks its object over the world's navigation mesh. The path is planned at once when
// the destination is set (pathPending() is always false); a destination that cannot be
// reached gives the path to the reachable point nearest it. The object's position is the
// agent's foot on the surface raised by baseOffset. Only an enabled agent on an active
// object moves or takes a destination.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/AgentMotor.h"
#include "platform/physics/Mover.h"

#include <vector>

namespace platform {

template <class T>
class Reflector;
class NavSystem;

class NavMeshAgent : public Component, public Mover {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  bool isStopped = false;      // brakes and keeps the path
  bool updateRotation = true;  // turn the object toward where it goes
  bool updateUpAxis = true;    // keep the object upright while turning it
  float baseOffset = 0.0f;
  int areaMask = -1;  // bit n admits area n

  static void reflect(Reflector<NavMeshAgent>& r);

  NavMeshAgent();
  ~NavMeshAgent() override;
  NavMeshAgent(const NavMeshAgent&) = delete;
  NavMeshAgent& operator=(const NavMeshAgent&) = delete;

  void onEnable() override;
  void onDisable() override;

  // False (no path) when the agent is not active and enabled, there is no mesh, or the
  // agent or the destination is not near the mesh.
  bool setDestination(const Vec3& target);
  Vec3 destination() const { return motor_.destination(); }  // as asked for
  // Length of the path still ahead; 0 without a path. Once the agent has arrived it is
  // at most the stopping distance: the motor settles within a hair of it on either side,
  // and callers learn of the arrival by comparing the two.
  float remainingDistance() const;
  bool hasPath() const { return motor_.hasPath(); }
  bool pathPending() const { return false; }
  bool isPathPartial() const { return motor_.pathStatus() == nav::AgentPathStatus::Partial; }
  const std::vector<Vec3>& corners() const { return motor_.corners(); }
  Vec3 steeringTarget() const { return motor_.steeringTarget(); }
  Vec3 velocity() const { return motor_.velocity(); }
  // Puts the agent on the mesh point nearest `position` (a path is planned again from
  // there); false when no mesh point is near.
  bool warp(const Vec3& position);
  void resetPath() { motor_.resetPath(); }

  // NavSystem, once per frame.
  void advance(float dt);

 private:
  friend class NavSystem;
  void applySettings();
  Vec3 foot() const;

  nav::AgentMotor motor_;
  NavSystem* system_ = nullptr;
  nav::AgentSettings asked_;
  bool haveAsked_ = false;
  bool warned_ = false;
};

}  // namespace platform

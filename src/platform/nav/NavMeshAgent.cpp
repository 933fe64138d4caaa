/*
 * Steers an object along a planned path by passing its transform through a motor and writing the
 * resulting pose back. Enabling attaches the component to the world's NavSystem, which supplies
 * the mesh; without that link neither a destination nor a warp is accepted. The motor works on
 * foot positions, so baseOffset is subtracted on the way in and added on the way out. Public
 * fields can change at any time, as they are handed over before each plan and step.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

void NavMeshAgent::reflect(Reflector<NavMeshAgent>& r) {
  r.describe("Moves its object along navigation-mesh paths toward a destination (creatures).");
  r.field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("autoBraking", &NavMeshAgent::autoBraking)
      .field("isStopped", &NavMeshAgent::isStopped)
      .field("updateRotation", &NavMeshAgent::updateRotation)
      .field("updateUpAxis", &NavMeshAgent::updateUpAxis)
      .field("baseOffset", &NavMeshAgent::baseOffset)
      .field("areaMask", &NavMeshAgent::areaMask);
}

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
  // NavSystem holds raw agent pointers, so an agent destroyed while attached has to be taken off
  // its list.
  if (system_) system_->detach(*this);
}

void NavMeshAgent::onEnable() {
  world().system<NavSystem>().attach(*this);
  noteMoverEnabled(gameObject());
}

void NavMeshAgent::onDisable() {
  if (system_) system_->detach(*this);
}

Vec3 NavMeshAgent::foot() const { return transform().position() - Vec3(0.0f, baseOffset, 0.0f); }

void NavMeshAgent::applySettings() {
  nav::AgentSettings s;
  s.speed = speed;
  s.acceleration = acceleration;
  s.angularSpeed = angularSpeed;
  s.stoppingDistance = stoppingDistance;
  s.autoBraking = autoBraking;
  s.areaMask = static_cast<nav::AreaMask>(areaMask);
  // Compared with what was asked last, not with what the motor kept, so a value it
  // replaced is reported once rather than every frame.
  const bool same = haveAsked_ && s.speed == asked_.speed && s.acceleration == asked_.acceleration &&
                    s.angularSpeed == asked_.angularSpeed &&
                    s.stoppingDistance == asked_.stoppingDistance &&
                    s.autoBraking == asked_.autoBraking && s.areaMask == asked_.areaMask;
  // haveAsked_ starts false, so the first call passes the settings on even when they equal the
  // defaults.
  if (!same) {
    asked_ = s;
    haveAsked_ = true;
    motor_.setSettings(s);
  }
  // Sits outside the comparison because isStopped is not part of AgentSettings; toggling it takes
  // effect on the next step.
  motor_.setStopped(isStopped);
}

float NavMeshAgent::remainingDistance() const {
  const float left = motor_.remainingDistance();
  // With a stopping distance of 0.5, an arrived motor 0.52 away reports 0.5 and one 0.48 away
  // reports 0.48.
  return motor_.arrived() ? std::min(left, motor_.settings().stoppingDistance) : left;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
  if (!system_ || !isActiveAndEnabled()) {
    if (!warned_) {
      warned_ = true;
      log::warningf("NavMeshAgent on '{}': setDestination on an inactive or disabled agent",
                    gameObject().path());
    }
    return false;
  }
  // Must precede planning, so that an areaMask changed since the last frame already counts for
  // this path.
  applySettings();
  return motor_.setDestination(system_->mesh(), foot(), target);
}

bool NavMeshAgent::warp(const Vec3& position) {
  if (!system_) return false;
  const nav::NavMesh& mesh = system_->mesh();
  const std::optional<nav::NavHit> hit = mesh.samplePosition(position, mesh.snapDistance());
  if (!hit) return false;
  transform().setPosition(hit->position + Vec3(0.0f, baseOffset, 0.0f));
  // Plans again from the new spot to the destination first asked for. The outcome is not returned:
  // true speaks only of the placement.
  if (motor_.hasPath()) motor_.setDestination(mesh, hit->position, motor_.destination());
  return true;
}

void NavMeshAgent::advance(float dt) {
  if (!isActiveAndEnabled()) return;
  applySettings();
  if (!motor_.hasPath()) return;
  Transform& t = transform();
  const nav::AgentMotor::Pose pose = motor_.step(dt, foot(), t.rotation());
  const Vec3 position = pose.position + Vec3(0.0f, baseOffset, 0.0f);
  // The motor's rotation is dropped here, and the next step starts from whatever rotation the
  // object has then.
  if (!updateRotation) {
    t.setPosition(position);
    return;
  }
  Quat rotation = pose.rotation;
  // Keeps only the heading: a forward of (1, 0, 0) gives atan2(1, 0), 90 degrees about up. A
  // forward pointing straight up or down has no heading, so the motor's rotation is then used
  // unchanged.
  if (updateUpAxis) {
    const Vec3 forward = rotation * math::kForward;
    if (std::hypot(forward.x, forward.z) > 1e-6f)
      rotation = math::angleAxis(std::atan2(forward.x, forward.z) * math::kRad2Deg, math::kUp);
  }
  t.setPositionAndRotation(position, rotation);
}

}  // namespace platform

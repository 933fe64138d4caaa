/*
 * Rebuilds the world's navigation mesh from enabled NavWalkable boxes, answers point and path
 * queries from it, and steps the registered agents after each update. Agent and system point at
 * each other: attach and detach change the agent's system_ and the agents_ list together, and the
 * destructor clears the pointer in agents still registered.
 */
#include "platform/nav/NavSystem.h"

#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavWalkable.h"

#include <algorithm>

namespace platform {

NavSystem::NavSystem(World& world) : world_(world) {}

NavSystem::~NavSystem() {
  for (NavMeshAgent* a : agents_) a->system_ = nullptr;
}

void NavSystem::sceneLoaded(World&, Scene&) { build(); }

nav::NavBuildReport NavSystem::build(nav::NavCache cache) {
  nav::NavSettings settings;
  if (const NavMeshSettings* s = world_.findObjectOfType<NavMeshSettings>()) {
    settings = s->buildSettings();
  }
  nav::NavGeometry geometry;
  for (const NavWalkable* w : world_.findObjectsOfType<NavWalkable>())
    if (w->enabled()) w->addTo(geometry);
  if (geometry.empty()) {
    // Nothing to walk on counts as a successful build with an empty mesh, so the mesh of the scene
    // before does not linger.
    mesh_.clear();
    report_ = {};
    report_.ok = true;
    return report_;
  }
  report_ = mesh_.build(geometry, settings, cache);
  if (!report_.ok) log::warningf("navigation: no mesh for this scene: {}", report_.error);
  return report_;
}

std::optional<nav::NavHit> NavSystem::samplePosition(const Vec3& point, float maxDistance,
                                                     nav::AreaMask areaMask) const {
  return mesh_.samplePosition(point, maxDistance, areaMask);
}

nav::NavPath NavSystem::calculatePath(const Vec3& from, const Vec3& to,
                                      nav::AreaMask areaMask) const {
  return mesh_.findPath(from, to, areaMask);
}

void NavSystem::attach(NavMeshAgent& agent) {
  if (agent.system_ == this) return;
  agent.system_ = this;
  agents_.push_back(&agent);
}

void NavSystem::detach(NavMeshAgent& agent) {
  if (agent.system_ != this) return;
  agent.system_ = nullptr;
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it != agents_.end()) agents_.erase(it);
}

void NavSystem::afterUpdate(World& world) {
  const float dt = world.time().deltaTime;
  // The negated test also skips a NaN step, along with the zero step of a frame in which scaled
  // time stands still.
  if (!(dt > 0.0f)) return;
  for (NavMeshAgent* a : agents_) a->advance(dt);
}

}  // namespace platform

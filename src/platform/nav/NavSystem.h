#pragma once
// The world's navigation mesh and its agents. The mesh is built at every scene load from
// the NavWalkable components active then, with the scene's NavMeshSettings; a scene
// loaded again with the same geometry takes its mesh from the build cache. Agents move in
// the afterUpdate phase (after onUpdate) by the frame's scaled time.

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavTypes.h"

#include <optional>
#include <vector>

namespace platform {

class NavMeshAgent;

class NavSystem final : public System {
 public:
  // Built on first use: the first walkable surface or agent enabled makes it.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit NavSystem(World& world);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  void sceneLoaded(World& world, Scene& scene) override;
  void afterUpdate(World& world) override;

  // Builds now from the active NavWalkable components (scenes built in code, tools).
  nav::NavBuildReport build(nav::NavCache cache = nav::NavCache::Use);
  const nav::NavBuildReport& lastBuild() const { return report_; }
  const nav::NavMesh& mesh() const { return mesh_; }
  nav::NavMesh& mesh() { return mesh_; }
  bool hasMesh() const { return !mesh_.empty(); }

  // The nearest point on the mesh within maxDistance, on an area in the mask.
  std::optional<nav::NavHit> samplePosition(const Vec3& point, float maxDistance,
                                            nav::AreaMask areaMask = nav::kAllAreas) const;
  // Corner points from the start to the destination, or to the reachable point nearest
  // it (complete false); empty when either end is off the mesh.
  nav::NavPath calculatePath(const Vec3& from, const Vec3& to,
                             nav::AreaMask areaMask = nav::kAllAreas) const;

  // For NavMeshAgent.
  void attach(NavMeshAgent& agent);
  void detach(NavMeshAgent& agent);
  std::size_t agentCount() const { return agents_.size(); }

 private:
  World& world_;
  nav::NavMesh mesh_;
  nav::NavBuildReport report_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace platform

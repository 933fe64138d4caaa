#pragma once
// A navigation mesh built from NavGeometry, and the queries agents need: nearest point,
// path, straight-line walkability.
//
// Built meshes are immutable and shared: a process-wide cache keyed by a hash of geometry
// and settings hands the same data to every NavMesh built from the same input, so loading a
// scene again costs no rebuild. Each NavMesh owns its own query state, so one NavMesh (and
// the AgentMotors moving on it) is used from one thread at a time; share() gives another
// thread its own NavMesh over the same data.
//
// Heights: positions going in and coming out are in world space on the walked surface; the
// voxel rounding of the build is taken out, so a point on a flat floor maps to that floor.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavTypes.h"

namespace platform::nav {

class AgentMotor;

struct NavHit {
  glm::vec3 position{0.0f};
  NavArea area = 0;
  float distance = 0.0f;  // 3D distance from the query point to position
};

struct NavPath {
  // Straight-path corners: the first is the start on the mesh, the last the destination on
  // the mesh or, when that cannot be reached, the reachable point closest to it.
  std::vector<glm::vec3> corners;
  bool complete = false;  // the last corner is the (snapped) destination

  bool empty() const noexcept { return corners.empty(); }
  float length() const;
};

struct NavRaycastHit {
  bool blocked = false;      // false: the line stays on the mesh up to its end
  glm::vec3 position{0.0f};  // where the line leaves the mesh, or its end
  glm::vec3 normal{0.0f};    // horizontal normal of the mesh edge that was hit
  float fraction = 1.0f;     // of the way from start to end that was walkable
};

enum class NavCache : std::uint8_t { Use, Bypass };

struct NavBuildReport {
  bool ok = false;         // false: the mesh is empty and error says why
  bool fromCache = false;  // the data was taken from the build cache
  std::string error;
  int tiles = 0;
  int polygons = 0;
  double milliseconds = 0.0;
};

struct NavCacheStats {
  std::size_t entries = 0;
  std::size_t bytes = 0;
  std::uint64_t hits = 0;
  std::uint64_t misses = 0;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh. Geometry with nothing walkable gives an empty mesh and ok; settings
  // or geometry that cannot be built give an empty mesh, ok = false and a logged warning.
  // AgentMotors moving on this mesh plan their paths again on their next step.
  NavBuildReport build(const NavGeometry& geometry, const NavSettings& settings,
                       NavCache cache = NavCache::Use);
  void clear();

  // A NavMesh over the same immutable data with its own query state (area costs and the
  // snap distance are copied).
  NavMesh share() const;
  bool sharesDataWith(const NavMesh& other) const noexcept;

  bool empty() const noexcept;
  int polygonCount() const noexcept;
  // The outline of every polygon, in world space (for drawing the mesh, e.g. a level map).
  std::vector<std::vector<glm::vec3>> polygons() const;
  int tileCount() const noexcept;
  NavSettings settings() const noexcept;  // of the current mesh; defaults when empty

  // The point on the mesh nearest to `point`, no further than maxDistance, on an area in
  // the mask. Over a polygon the nearest point is the surface straight above or below.
  std::optional<NavHit> samplePosition(const glm::vec3& point, float maxDistance,
                                       AreaMask areaMask = kAllAreas) const;

  // The start and the destination are snapped to the mesh within snapDistance(); when
  // either cannot be, the path is empty. Paths only cross areas in the mask. (A level with
  // more than 16 distinct area ids shares one filter bit among the 16th and later ones: a
  // path may cross those only when the mask admits all of them.)
  NavPath findPath(const glm::vec3& from, const glm::vec3& to, AreaMask areaMask = kAllAreas) const;

  // Walks a straight line from `from` (snapped to the mesh) toward `to` over the surface.
  // Empty when `from` is not on the mesh.
  std::optional<NavRaycastHit> raycast(const glm::vec3& from, const glm::vec3& to,
                                       AreaMask areaMask = kAllAreas) const;

  // How far findPath and the agents look for the mesh around a point (default 4).
  void setSnapDistance(float distance);
  float snapDistance() const noexcept;

  // Path cost per unit length on an area (default 1; at least 1 keeps paths optimal).
  // Out-of-range areas and non-finite or non-positive costs are ignored with a warning.
  void setAreaCost(NavArea area, float cost);
  float areaCost(NavArea area) const noexcept;

  // The process-wide build cache. Entries are evicted least recently used first once the
  // cached data exceeds the budget (default 256 MiB); meshes in use keep their data.
  static NavCacheStats cacheStats();
  static void clearCache();
  static void setCacheBudget(std::size_t bytes);

 private:
  friend class AgentMotor;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform::nav

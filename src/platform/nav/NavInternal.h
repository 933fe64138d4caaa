#pragma once
// Internal to the nav folder: the Detour data behind NavMesh. Included by .cpp files only,
// so Recast and Detour stay out of every public header.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace platform::nav::detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const noexcept { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
  void operator()(dtNavMeshQuery* query) const noexcept { dtFreeNavMeshQuery(query); }
};

// Built once, then only read: shared between NavMeshes and the build cache.
struct NavData {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  NavSettings settings;
  // Detour polygons have 16 flag bits but there are 32 areas: each area present gets a
  // bit of its own while there are at most 16 of them; past that the rest share the last
  // bit, and a mask admits a shared bit only when it admits every area sharing it.
  std::array<std::uint16_t, kMaxArea + 1> areaFlags{};
  // Mesh vertices are put back on the input surface and raised by this much, the bias a
  // voxel-rounded height keeps where no input triangle could be found for a vertex; it is
  // subtracted from every height handed out and added to every height taken in.
  float heightOffset = 0.0f;
  int polygons = 0;
  int tiles = 0;
  std::size_t bytes = 0;
};

// Builds Detour data; null with report.error set when the input cannot be built. Empty
// input or nothing walkable gives data with no polygons.
std::shared_ptr<const NavData> buildNavData(const NavGeometry& geometry, const NavSettings& settings,
                                            NavBuildReport& report);

// A point on the mesh, in world space (heightOffset already removed).
struct Location {
  dtPolyRef ref = 0;
  glm::vec3 position{0.0f};
  NavArea area = 0;
};

struct PathResult {
  NavPath path;
  Location start;
};

}  // namespace platform::nav::detail

namespace platform::nav {

struct NavMesh::Impl {
  std::shared_ptr<const detail::NavData> data;
  std::unique_ptr<dtNavMeshQuery, detail::NavQueryDeleter> query;
  std::array<float, kMaxArea + 1> areaCost{};
  float snapDistance = 4.0f;
  // Bumped on every build or clear so motors holding polygon refs know to plan again.
  std::uint64_t generation = 0;

  // Reused across queries.
  std::vector<dtPolyRef> polys;
  std::vector<float> straight;
  std::vector<dtPolyRef> straightRefs;
  dtQueryFilter filter;
  AreaMask filterMask = 0;
  bool filterValid = false;

  Impl();
  bool ready() const noexcept;
  void attach(std::shared_ptr<const detail::NavData> newData);
  const dtQueryFilter& filterFor(AreaMask mask);

  bool nearest(const glm::vec3& point, float maxDistance, AreaMask mask, detail::Location& out);
  // Slides from a location toward `to` over the surface; out lies on the surface.
  bool moveAlong(const detail::Location& from, const glm::vec3& to, AreaMask mask, detail::Location& out);
  detail::PathResult findPath(const glm::vec3& from, const glm::vec3& to, AreaMask mask);
};

}  // namespace platform::nav

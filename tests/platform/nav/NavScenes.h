#pragma once
// Small levels shared by the nav tests. Floors are single quads facing up with their
// surface at the given height; obstacles stand on y = 0.

#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavTypes.h"

namespace navtest {

using platform::nav::NavArea;
using platform::nav::NavGeometry;

inline const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

inline void addFloor(NavGeometry& g, const glm::vec3& center, float sizeX, float sizeZ, NavArea area = 0) {
  g.addBox(center, kNoTurn, {sizeX, 0.0f, sizeZ}, area);
}

inline void addObstacle(NavGeometry& g, const glm::vec3& footCenter, const glm::vec3& size,
                        const glm::quat& rotation = kNoTurn) {
  g.addBox(footCenter + glm::vec3(0.0f, size.y * 0.5f, 0.0f), rotation, size, platform::nav::kObstacle);
}

// A quad rising along +x from (x0, y0) to (x1, y1), width along z centred on z = 0.
inline void addRamp(NavGeometry& g, float x0, float y0, float x1, float y1, float width) {
  const float h = width * 0.5f;
  const std::vector<glm::vec3> v{{x0, y0, -h}, {x0, y0, h}, {x1, y1, h}, {x1, y1, -h}};
  const std::vector<std::uint32_t> i{0, 1, 2, 0, 2, 3};
  g.addTriangles(v, i, 0);
}

inline platform::nav::NavSettings testSettings() {
  platform::nav::NavSettings s;
  s.agentRadius = 0.5f;
  s.agentHeight = 2.0f;
  s.maxClimb = 0.4f;
  s.maxSlope = 45.0f;
  s.cellSize = 0.25f;
  s.cellHeight = 0.1f;
  s.detailSampleDistance = 2.0f;  // surface samples every half metre: creases within a few cm
  return s;
}

inline float horizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace navtest

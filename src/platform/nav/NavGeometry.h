#pragma once
// The input of a navmesh build: a triangle soup in world space with an area id per
// triangle. Walkable triangles must face up: the normal cross(b - a, c - a) points along +y
// (counter-clockwise seen from above); a triangle facing down is never walked on.

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/nav/NavTypes.h"

namespace platform::nav {

class NavGeometry {
 public:
  // Appends triangles given as index triples into `vertices`, all with one area, each
  // vertex moved by `transform`. Input that is not usable (an index count that is not a
  // multiple of three, an index out of range, a non-finite vertex or transform, an
  // invalid area id) is rejected whole with a warning and false.
  bool addTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices, NavArea area,
                    const glm::mat4& transform = glm::mat4(1.0f));
  // As above with one area per triangle (areas.size() == indices.size() / 3).
  bool addTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                    std::span<const NavArea> areas, const glm::mat4& transform = glm::mat4(1.0f));

  // A box of full extents `size` (each >= 0; a zero height gives a flat quad facing up),
  // turned by `rotation` about its centre.
  bool addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& size, NavArea area = 0);

  void clear();
  bool empty() const noexcept { return areas_.empty(); }
  std::size_t triangleCount() const noexcept { return areas_.size(); }

  std::span<const glm::vec3> vertices() const noexcept { return vertices_; }
  std::span<const std::uint32_t> indices() const noexcept { return indices_; }
  std::span<const NavArea> areas() const noexcept { return areas_; }  // one per triangle

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<NavArea> areas_;
};

}  // namespace platform::nav

/*
 * Collects the triangles a nav mesh is built from into three parallel stores: vertices, indices
 * and one area id per triangle. Boxes are turned into triangles first, and all input ends up in
 * the addTriangles overload that takes an area per triangle, which checks it, moves it to world
 * space and appends it. A refused call logs a warning, returns false and leaves the stores as they
 * were. Later stages can thus rely on indices in range, finite vertices and valid areas.
 */
#include "platform/nav/NavGeometry.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/Log.h"

namespace platform::nav {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

// Recast indexes vertices with int.
constexpr std::size_t kMaxVertices = static_cast<std::size_t>(std::numeric_limits<int>::max());

}  // namespace

bool NavGeometry::addTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                               NavArea area, const glm::mat4& transform) {
  // A stray index count is rounded down here and then refused by the overload below.
  const std::vector<NavArea> areas(indices.size() / 3, area);
  return addTriangles(vertices, indices, areas, transform);
}

bool NavGeometry::addTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                               std::span<const NavArea> areas, const glm::mat4& transform) {
  if (indices.size() % 3 != 0) {
    log::warningf("nav geometry: {} indices is not a whole number of triangles", indices.size());
    return false;
  }
  if (areas.size() != indices.size() / 3) {
    log::warningf("nav geometry: {} area ids for {} triangles", areas.size(), indices.size() / 3);
    return false;
  }
  for (const NavArea a : areas) {
    if (!isValidArea(a)) {
      log::warningf("nav geometry: area id {} is neither 0..{} nor the obstacle id", a, kMaxArea);
      return false;
    }
  }
  for (const std::uint32_t i : indices) {
    if (i >= vertices.size()) {
      log::warningf("nav geometry: index {} out of range for {} vertices", i, vertices.size());
      return false;
    }
  }
  if (!finite(transform)) {
    log::warning("nav geometry: transform is not finite");
    return false;
  }
  // The new vertices are counted before anything is appended, so the total can't pass the limit.
  if (vertices_.size() + vertices.size() > kMaxVertices) {
    log::warning("nav geometry: too many vertices");
    return false;
  }

  // Vertices go to a side buffer first, because a bad one may turn up halfway and nothing may have
  // been stored by then.
  std::vector<glm::vec3> moved;
  moved.reserve(vertices.size());
  for (const glm::vec3& v : vertices) {
    const glm::vec4 p = transform * glm::vec4(v, 1.0f);
    // Divides by w for projective transforms; affine ones give w = 1 and pass unchanged. Finite
    // input can still overflow here, hence the check that follows.
    const glm::vec3 w = std::abs(p.w) > 0.0f ? glm::vec3(p) / p.w : glm::vec3(p);
    if (!finite(w)) {
      log::warning("nav geometry: vertex is not finite");
      return false;
    }
    moved.push_back(w);
  }

  // Callers number their vertices from 0, so indices are shifted past those already stored: after
  // 100 vertices, index 2 becomes 102.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), moved.begin(), moved.end());
  indices_.reserve(indices_.size() + indices.size());
  for (const std::uint32_t i : indices) indices_.push_back(base + i);
  areas_.insert(areas_.end(), areas.begin(), areas.end());
  return true;
}

bool NavGeometry::addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& size,
                         NavArea area) {
  // The rotation need not be unit length, as it is normalised below; one near zero has no
  // direction and is refused.
  const float qlen = glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
  if (!finite(center) || !finite(size) || !std::isfinite(qlen) || qlen < 1e-6f) {
    log::warning("nav geometry: box with a non-finite centre, size or rotation");
    return false;
  }
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
    log::warningf("nav geometry: box size ({}, {}, {}) is negative", size.x, size.y, size.z);
    return false;
  }
  const glm::quat q = rotation / qlen;
  const glm::vec3 h = size * 0.5f;

  std::vector<glm::vec3> verts;
  std::vector<std::uint32_t> tris;
  // One face per axis direction; a zero-thickness axis keeps only its positive face so a
  // flat box is a single quad facing +axis.
  for (int axis = 0; axis < 3; ++axis) {
    // Taking the axes in cyclic order makes u cross v point along +axis, so corners 0, 1, 2 face
    // the positive side.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    if (size[u] <= 0.0f || size[v] <= 0.0f) continue;  // the face has no area
    for (const float side : {1.0f, -1.0f}) {
      if (side < 0.0f && size[axis] <= 0.0f) continue;
      glm::vec3 n(0.0f);
      n[axis] = side;
      std::array<glm::vec3, 4> corner{};
      const std::array<std::array<float, 2>, 4> uv{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
      for (std::size_t k = 0; k < 4; ++k) {
        glm::vec3 local(0.0f);
        local[axis] = side * h[axis];
        local[u] = uv[k][0] * h[u];
        local[v] = uv[k][1] * h[v];
        corner[k] = center + q * local;
      }
      const glm::vec3 outward = q * n;
      const auto first = static_cast<std::uint32_t>(verts.size());
      verts.insert(verts.end(), corner.begin(), corner.end());
      // The negative side has the same corner order and would face inwards, so its triangles swap
      // two corners: 0, 1, 2 becomes 0, 2, 1. The winding matters because buildNavData treats only
      // upward-facing triangles as walkable.
      const bool flip = glm::dot(glm::cross(corner[1] - corner[0], corner[2] - corner[0]), outward) < 0.0f;
      for (const std::array<std::uint32_t, 3>& t :
           {std::array<std::uint32_t, 3>{0, 1, 2}, std::array<std::uint32_t, 3>{0, 2, 3}}) {
        tris.push_back(first + t[0]);
        tris.push_back(first + (flip ? t[2] : t[1]));
        tris.push_back(first + (flip ? t[1] : t[2]));
      }
    }
  }
  if (tris.empty()) return true;  // a line or a point adds nothing to walk on or around
  // The corners already include centre and rotation, so no transform is passed.
  return addTriangles(verts, tris, area);
}

void NavGeometry::clear() {
  vertices_.clear();
  indices_.clear();
  areas_.clear();
}

}  // namespace platform::nav

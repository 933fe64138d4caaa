#pragma once
// Exact tests on the three primitives placed in the world. Ours rather than Bullet's so
// that overlap and ray answers carry no collision margin, warm-start state or iteration
// cap: a box corner is sharp and a ray distance is the analytic one.

#include "platform/physics/Shape.h"

#include <glm/mat3x3.hpp>

namespace platform::physics::geometry {

// The shape with scale folded in. Every primitive is a core (a point, a segment or a
// box) grown by `radius`; boxes have radius 0.
struct Placed {
  ShapeType type = ShapeType::Box;
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::mat3 basis{1.0f};        // columns: the body's local axes in world space
  glm::vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;          // sphere, capsule
  float halfSegment = 0.0f;     // capsule: centre to hemisphere centre
  Axis axis = Axis::Y;          // capsule
  glm::vec3 segmentA{0.0f};     // capsule core ends (both the centre for a sphere)
  glm::vec3 segmentB{0.0f};
};

// Sizes are clamped to a small minimum so no primitive is degenerate.
inline constexpr float kMinExtent = 1e-4f;

bool isFinite(const glm::vec3& v);
// Normalised rotation, or false for a non-finite or near-zero quaternion.
bool normalizeRotation(const glm::quat& in, glm::quat& out);
bool isUsable(const Shape& shape);  // finite numbers, no negative size or radius

Placed place(const Shape& shape, const Pose& pose);
Aabb bounds(const Placed& p);
bool boundsOverlap(const Aabb& a, const Aabb& b, float tolerance);

// Touching within `tolerance` counts.
bool overlaps(const Placed& a, const Placed& b, float tolerance);

enum class RayOutcome : std::uint8_t { Miss, Hit, Inside };
struct RayContact {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};
// `direction` unit length. Inside: the origin is strictly within the shape.
RayOutcome rayCast(const Placed& p, const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance, RayContact& out);

}  // namespace platform::physics::geometry

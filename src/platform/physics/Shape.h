#pragma once
// The value types of the collision layer: the three primitive shapes, a body's world pose
// and an axis-aligned box. Plain data, so the component layer can keep and compare them.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace platform::physics {

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };
enum class Axis : std::uint8_t { X, Y, Z };

// In the body's local frame, before scale. A capsule's height runs end to end along its
// axis, hemispheres included; a height below twice the radius gives a sphere.
struct Shape {
  ShapeType type = ShapeType::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box: full extents
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule
  Axis axis = Axis::Y;   // capsule

  static Shape box(const glm::vec3& center, const glm::vec3& size) {
    Shape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.size = size;
    return s;
  }
  static Shape sphere(const glm::vec3& center, float radius) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
  }
  static Shape capsule(const glm::vec3& center, float radius, float height, Axis axis = Axis::Y) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
  }

  friend bool operator==(const Shape&, const Shape&) = default;
};

// Scale acts in the body's frame, as a world transform's lossy scale does: a box scales
// per axis; a sphere takes the largest scale; a capsule's height takes the scale along
// its axis and its radius the larger of the other two. Signs are ignored.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  friend bool operator==(const Pose&, const Pose&) = default;
};

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

}  // namespace platform::physics

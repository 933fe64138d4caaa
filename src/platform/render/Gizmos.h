#pragma once
// Overlay markers for whoever looks at a scene while building it (an editor view, the
// window's debug panel): never part of the game's image. A component that has some
// derives from GizmoSource as well; collectGizmos asks every one that is enabled on an
// active object.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace platform {

class World;

struct GizmoShape {
  enum class Kind : std::uint8_t { Sphere, Cube, Ray };
  Kind kind = Kind::Sphere;
  Color color;
  Vec3 center{0.0f};  // world space; a ray's start
  Vec3 size{0.0f};    // a sphere's radius and a cube's edges along its axes; a ray's world-space direction and length
  Quat rotation = math::identity();
};

class Gizmos {
 public:
  void setColor(const Color& color) { color_ = color; }
  // Later shapes are drawn in this space until it is reset.
  void setMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);
  void resetMatrix();
  void drawSphere(const Vec3& center, float radius);
  void drawCube(const Vec3& center, const Vec3& size);
  void drawRay(const Vec3& from, const Vec3& direction);

  const std::vector<GizmoShape>& shapes() const { return shapes_; }

 private:
  Color color_;
  Vec3 position_{0.0f};
  Quat rotation_ = math::identity();
  Vec3 scale_{1.0f};
  std::vector<GizmoShape> shapes_;
};

class GizmoSource {
 public:
  virtual ~GizmoSource() = default;
  virtual void drawGizmos(Gizmos& gizmos) const = 0;
};

std::vector<GizmoShape> collectGizmos(const World& world);

}  // namespace platform

#pragma once

#include "platform/core/Math.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace platform {

class GameObject;

// Position, rotation (unit quaternion) and scale relative to the parent; world values
// are derived on read.
class Transform {
 public:
  // Only a scene object holds one, and finds it from the transform's own address: a
  // transform is never copied or moved out of its object.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const;
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  // Local setters do not touch children; their world values follow on the next read.
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const;  // each in [0, 360)
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setEulerAngles(const Vec3& degrees);
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;
  Vec3 inverseTransformDirection(const Vec3& world) const;

  // By default delta is taken along the object's own rotated axes, unaffected by scale.
  void translate(const Vec3& delta, bool worldSpace = false);
  void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& target, const Vec3& up = math::kUp);

 private:
  friend class GameObject;
  Transform() = default;

  // World values through a per-thread memo; `stamp` names the values they came from.
  static glm::mat4 worldMatrix(const Transform& t, std::uint64_t& stamp);
  static Quat worldRotation(const Transform& t, std::uint64_t& stamp);

  Vec3 localPosition_{0.0f};
  // Identity, with w first; the setters keep it at unit length.
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

}  // namespace platform

#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/matrix.hpp>

namespace platform {

GameObject& Transform::gameObject() const { return GameObject::owning(*this); }

Transform* Transform::parent() const {
  GameObject* p = GameObject::owning(*this).parent();
  return p ? &p->transform() : nullptr;
}

void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }

Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { localRotation_ = math::euler(d); }

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (Transform* p = parent()) return p->localToWorld() * local;
  return local;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->transformPoint(localPosition_);
  return localPosition_;
}

Quat Transform::rotation() const {
  if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
  return localRotation_;
}

Vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

Vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }

void Transform::setPosition(const Vec3& p) {
  if (Transform* par = parent())
    localPosition_ = par->inverseTransformPoint(p);
  else
    localPosition_ = p;
}

void Transform::setRotation(const Quat& q) {
  if (Transform* par = parent())
    localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
  else
    localRotation_ = glm::normalize(q);
}

void Transform::setEulerAngles(const Vec3& d) { setRotation(math::euler(d)); }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * glm::vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

Vec3 Transform::transformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
  if (worldSpace)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = math::euler(eulerDegrees);
  if (worldSpace)
    setRotation(r * rotation());
  else
    localRotation_ = glm::normalize(localRotation_ * r);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat r = math::angleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(math::lookRotation(dir, up));
}

}  // namespace platform

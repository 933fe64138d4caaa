#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/matrix.hpp>

namespace platform {

namespace {

// World values are asked for far more often than a chain changes, and each one is a
// walk up the parents. A small per-thread table keeps the last world matrix and
// rotation worked out for a transform, with the local values and the parent they came
// from: an entry serves only while those are bit for bit the same and the parent's own
// entry is the one it was computed from (its stamp). Whatever it serves is therefore
// exactly what the walk would compute again; a changed or reused transform, or a slot
// taken by another transform, is simply computed afresh.
struct WorldMemo {
  const Transform* owner = nullptr;
  const Transform* parent = nullptr;
  std::uint64_t stamp = 0;        // unique per filling; 0 is "no parent"
  std::uint64_t parentStamp = 0;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  bool hasMatrix = false;
  bool hasRotation = false;
  glm::mat4 matrix{1.0f};
  Quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

constexpr std::size_t kMemoSlots = 512;

struct WorldMemoTable {
  WorldMemo slots[kMemoSlots];
  std::uint64_t lastStamp = 0;
};

// On the heap: a thread's static storage comes out of its stack, and some threads (the
// sound device's) get small ones.
WorldMemoTable& memoTable() {
  static thread_local std::unique_ptr<WorldMemoTable> table;
  if (!table) table = std::make_unique<WorldMemoTable>();
  return *table;
}

WorldMemo& memoSlot(WorldMemoTable& table, const Transform& t) {
  const auto at = reinterpret_cast<std::uintptr_t>(&t);
  return table.slots[((at >> 4) * 0x9E3779B97F4A7C15ull >> 40) % kMemoSlots];
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool serves(const WorldMemo& m, const Transform& t, const Transform* parent, std::uint64_t parentStamp) {
  return m.owner == &t && m.parent == parent && m.parentStamp == parentStamp &&
         sameBits(m.position, t.localPosition()) && sameBits(m.rotation, t.localRotation()) &&
         sameBits(m.scale, t.localScale());
}

void refill(WorldMemoTable& table, WorldMemo& m, const Transform& t, const Transform* parent,
            std::uint64_t parentStamp) {
  m.owner = &t;
  m.parent = parent;
  m.parentStamp = parentStamp;
  m.position = t.localPosition();
  m.rotation = t.localRotation();
  m.scale = t.localScale();
  m.hasMatrix = false;
  m.hasRotation = false;
  m.stamp = ++table.lastStamp;
}

}  // namespace

// The parent's value is fetched first, so that the slot is looked at only after any
// refilling the parent did (a parent may share its child's slot).
glm::mat4 Transform::worldMatrix(const Transform& t, std::uint64_t& stamp) {
  const Transform* p = t.parent();
  std::uint64_t parentStamp = 0;
  glm::mat4 parentMatrix{1.0f};
  if (p) parentMatrix = worldMatrix(*p, parentStamp);
  WorldMemoTable& table = memoTable();
  WorldMemo& m = memoSlot(table, t);
  const bool fresh = serves(m, t, p, parentStamp);
  if (!fresh || !m.hasMatrix) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition_) * glm::toMat4(t.localRotation_) *
                            glm::scale(glm::mat4(1.0f), t.localScale_);
    if (!fresh) refill(table, m, t, p, parentStamp);
    m.matrix = p ? parentMatrix * local : local;
    m.hasMatrix = true;
  }
  stamp = m.stamp;
  return m.matrix;
}

Quat Transform::worldRotation(const Transform& t, std::uint64_t& stamp) {
  const Transform* p = t.parent();
  if (!p) {
    // A root's world rotation is its local one: nothing to keep, but a child needs the
    // stamp of the values it was computed from.
    WorldMemoTable& table = memoTable();
    WorldMemo& m = memoSlot(table, t);
    if (!serves(m, t, nullptr, 0)) refill(table, m, t, nullptr, 0);
    stamp = m.stamp;
    return t.localRotation_;
  }
  std::uint64_t parentStamp = 0;
  const Quat parentRotation = worldRotation(*p, parentStamp);
  WorldMemoTable& table = memoTable();
  WorldMemo& m = memoSlot(table, t);
  const bool fresh = serves(m, t, p, parentStamp);
  if (!fresh || !m.hasRotation) {
    if (!fresh) refill(table, m, t, p, parentStamp);
    m.worldRotation = glm::normalize(parentRotation * t.localRotation_);
    m.hasRotation = true;
  }
  stamp = m.stamp;
  return m.worldRotation;
}

GameObject& Transform::gameObject() const { return GameObject::owning(*this); }

Transform* Transform::parent() const {
  GameObject* p = GameObject::owning(*this).parent();
  return p ? &p->transform() : nullptr;
}

void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }

Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { localRotation_ = math::euler(d); }

glm::mat4 Transform::localToWorld() const {
  std::uint64_t stamp = 0;
  return worldMatrix(*this, stamp);
}

// Needs a nonzero scale on every axis up to the root; otherwise the matrix has no inverse.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->transformPoint(localPosition_);
  return localPosition_;
}

Quat Transform::rotation() const {
  std::uint64_t stamp = 0;
  return worldRotation(*this, stamp);
}

// Multiplies per axis and ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniformly scaled parent.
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

// Solves parent * local = q for local, hence the inverse on the left.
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

// Uses rotation alone, so position and scale have no effect and the length is kept.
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

// Multiplying on the left turns about world axes; on the right, about the object's own axes, which
// needs no parent lookup.
void Transform::rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = math::euler(eulerDegrees);
  if (worldSpace)
    setRotation(r * rotation());
  else
    localRotation_ = glm::normalize(localRotation_ * r);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat r = math::angleAxis(degrees, axis);
  // Swings the offset from the pivot, then turns the object by the same amount so it keeps its
  // facing relative to the pivot.
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(math::lookRotation(dir, up));
}

}  // namespace platform

/*
 * Short builders that fill a BodyDesc or Pose, so that a test states only what matters to it.
 * Boxes and zones are static unless told otherwise and balls are moving, so a ball and a zone form
 * a pair by default while two zones do not. The shape stays centred on the body, and the pose
 * alone places it.
 */
#pragma once
// Small builders for collision-world fixtures.

#include "platform/physics/CollisionWorld.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <ostream>

namespace physics_test {

using namespace platform::physics;

inline BodyDesc box(const glm::vec3& position, const glm::vec3& size, std::uint64_t userId,
                    Motion motion = Motion::Static, bool trigger = false) {
  BodyDesc d;
  d.shape = Shape::box(glm::vec3(0.0f), size);
  d.pose.position = position;
  d.userId = userId;
  d.motion = motion;
  d.trigger = trigger;
  return d;
}

inline BodyDesc zone(const glm::vec3& position, const glm::vec3& size, std::uint64_t userId) {
  return box(position, size, userId, Motion::Static, true);
}

inline BodyDesc ball(const glm::vec3& position, float radius, std::uint64_t userId,
                     Motion motion = Motion::Moving) {
  BodyDesc d;
  d.shape = Shape::sphere(glm::vec3(0.0f), radius);
  d.pose.position = position;
  d.userId = userId;
  d.motion = motion;
  return d;
}

// glm::quat takes w first, so (1, 0, 0, 0) is no rotation. The scale keeps Pose's default.
inline Pose at(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
  Pose p;
  p.position = position;
  p.rotation = rotation;
  return p;
}

// angleAxis needs a unit axis, so any nonzero axis may be passed here.
inline glm::quat degreesAbout(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace physics_test

namespace platform::physics {
// Readable failures for event lists.
inline void PrintTo(const OverlapEvent& e, std::ostream* os) {
  // Indexed by the numeric value of OverlapKind, so the order must match that enum. GoogleTest
  // finds PrintTo through the namespace of its argument, which is why it is declared in
  // platform::physics.
  static const char* const kinds[] = {"TriggerEnd", "TriggerBegin", "ContactBegin"};
  *os << kinds[static_cast<int>(e.kind)] << "(" << e.bodyUserId << " #" << e.body.index << ", "
      << e.otherUserId << " #" << e.other.index << ")";
}
}  // namespace platform::physics

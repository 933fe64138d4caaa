#pragma once
// Tilting an object to the ground under it, shared by the wild animals and the objects
// that lean with a slope: a ray straight down from the object's position plus an offset,
// against the layer named "Default" only.

#include "platform/core/Math.h"

#include <optional>

namespace platform {
class Transform;
class World;
}  // namespace platform

namespace game {

// The rotation that lays the object's up direction onto the ground's normal, with the
// heading (the y component of the quaternion) kept from its current rotation; nothing
// when the ray meets no ground within maxRayDist.
std::optional<platform::Quat> groundTilt(platform::World& world, const platform::Transform& transform,
                                         const platform::Vec3& originOffset, float maxRayDist);

}  // namespace game

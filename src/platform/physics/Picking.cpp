/*
 * Casts a camera ray as long as the far plane minus the near plane and returns the hit collider's
 * object. The installed picker keeps only a pointer to the world, which must outlive it.
 */
#include "platform/physics/Picking.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace platform {

GameObject* pickAt(World& world, Vec2 screen, const Camera* camera) {
  if (!camera) return nullptr;
  const CameraRay ray = camera->screenPointToRay(Vec3(screen, 0.0f));
  // Planes at 0.5 and 100 give 99.5; equal or swapped planes give zero, not a negative length.
  const float reach = camera->farClipPlane - camera->nearClipPlane;
  const std::optional<RaycastHit> hit =
      Physics::raycast(world, ray.origin, ray.direction, reach > 0.0f ? reach : 0.0f);
  return hit ? &hit->collider->gameObject() : nullptr;
}

void installPointerPicker(World& world) {
  World* w = &world;
  world.system<InputSystem>().setPicker(
      [w](Vec2 screen) { return pickAt(*w, screen, Camera::main(*w)); });
}

}  // namespace platform

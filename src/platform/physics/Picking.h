#pragma once
// Pointer presses on colliders: the object whose collider a ray from the camera through
// the screen point meets first (default ray-cast layers, triggers included).

#include "platform/core/Math.h"

namespace platform {

class Camera;
class GameObject;
class World;

// nullptr without a camera or when the ray meets nothing within the far clip plane.
GameObject* pickAt(World& world, Vec2 screen, const Camera* camera);

// Points the input system's picker at pickAt with the main camera of the moment.
void installPointerPicker(World& world);

}  // namespace platform

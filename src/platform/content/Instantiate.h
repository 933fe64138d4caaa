#pragma once
// Run-time copies of scene objects (templates in particular).
//
// The copy takes the original's whole tree: names (unchanged), tags, layers, own active
// flags, local transforms, and every component whose exact type is registered, with
// all its registered fields. Object and component references that point inside the
// copied tree are redirected to the matching part of the copy; references outside it
// are kept. Events keep their content-bound targets (remapped the same way) but not
// listeners added by code, which belong to the original's code. A component whose
// exact type is not registered cannot be recreated: it is left out, with a warning.
//
// The copy is active when the original's own active flag is set, so a template (kept
// under the inactive "__Templates" root) comes out active as authored. Lifecycle hooks
// run as for objects created in code: onCreate and onEnable inside the call for an
// active copy, onStart in the next frame.

#include "platform/core/Math.h"

namespace platform {

class GameObject;
class Registry;
class World;

// Without a parent the copy is a root of the active scene at the original's world
// position and rotation; with one, it keeps the original's local transform under it.
// nullptr (and a logged error) when the original belongs to another world.
GameObject* instantiate(World& world, const Registry& registry, GameObject& original,
                        GameObject* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject* instantiate(World& world, const Registry& registry, GameObject& original, const Vec3& position,
                        const Quat& rotation, GameObject* parent = nullptr);

}  // namespace platform

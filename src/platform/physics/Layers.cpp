/*
 * Finds a world's layer table through its PhysicsSystem, which owns it.
 */
#include "platform/physics/Layers.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

LayerTable& Layers::of(World& world) { return world.system<PhysicsSystem>().layers(); }

}  // namespace platform

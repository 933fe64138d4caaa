/*
 * Binds each physics component type to the string name the registry knows it by, the base Collider
 * included; a name here must stay in step with whatever content refers to it, since it is the
 * lookup key.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/content/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void register_physics(Registry& registry) {
  registry.add<Collider>("Collider");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<CharacterController>("CharacterController");
  registry.add<Rigidbody>("Rigidbody");
  registry.add<HingeJoint>("HingeJoint");
}

}  // namespace platform

#pragma once

namespace platform {

class Registry;

// Collider, BoxCollider, SphereCollider, CapsuleCollider, CharacterController,
// Rigidbody, HingeJoint.
void register_physics(Registry& registry);

}  // namespace platform

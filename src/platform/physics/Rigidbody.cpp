/*
 * Describes the Rigidbody and HingeJoint fields to the reflector, and has a newly enabled
 * Rigidbody claim the colliders below it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/Registry.h"
#include "platform/physics/HingeJoint.h"

namespace platform {

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
  r.describe(
      "Makes the colliders below it move with the object; a kinematic one carries zones that animations or tweens "
      "move.");
  r.field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("mass", &Rigidbody::mass);
}

// Colliders registered before this body was enabled were classed without it; skipping this call
// would leave them static.
void Rigidbody::onEnable() { noteMoverEnabled(gameObject()); }

void HingeJoint::reflect(Reflector<HingeJoint>& r) {
  r.describe("A hinge between its object and another body (gates, doors).");
  r.field("connectedBody", &HingeJoint::connectedBody)
      .field("anchor", &HingeJoint::anchor)
      .field("axis", &HingeJoint::axis);
}

}  // namespace platform

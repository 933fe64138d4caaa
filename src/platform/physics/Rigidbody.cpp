/*
 * Binds the field names of Rigidbody and of HingeJoint to their members for the reflector, and
 * reports a Rigidbody's object through noteMoverEnabled when the component is enabled.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/Registry.h"
#include "platform/physics/HingeJoint.h"

namespace platform {

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
  r.field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("mass", &Rigidbody::mass);
}

void Rigidbody::onEnable() { noteMoverEnabled(gameObject()); }

void HingeJoint::reflect(Reflector<HingeJoint>& r) {
  r.field("connectedBody", &HingeJoint::connectedBody)
      .field("anchor", &HingeJoint::anchor)
      .field("axis", &HingeJoint::axis);
}

}  // namespace platform

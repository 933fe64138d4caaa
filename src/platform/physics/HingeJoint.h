#pragma once
// A hinge between this object's Rigidbody and another. Plain data: nothing is simulated;
// the game links joints into chains and reads them back.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

template <class T>
class Reflector;

class HingeJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0.0f};           // in the object's frame
  Vec3 axis{1.0f, 0.0f, 0.0f};  // in the object's frame

  static void reflect(Reflector<HingeJoint>& r);
};

}  // namespace platform

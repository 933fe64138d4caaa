#pragma once
// A body holder for colliders. There are no dynamics: a Rigidbody makes the colliders on
// its object and below it moving (synced every fixed step) and joins them into one body,
// so they never meet each other. The other fields are plain data for the game.

#include "platform/core/Component.h"
#include "platform/physics/Mover.h"

namespace platform {

template <class T>
class Reflector;

class Rigidbody : public Component, public Mover {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;

  static void reflect(Reflector<Rigidbody>& r);

  void onEnable() override;
};

}  // namespace platform

#pragma once
// Components that move their object (and what hangs below it) derive from Mover too:
// colliders on such an object or below it have their poses synced every fixed step.

namespace platform {

class GameObject;

class Mover {
 public:
  virtual ~Mover() = default;

 protected:
  // For the mover's onEnable: colliders already registered below `object` are
  // reclassified, for a mover added after them. Cheap when there is no physics.
  static void noteMoverEnabled(GameObject& object);
};

}  // namespace platform

#pragma once
// The horse and its rider. Each frame, while mounted and while the AnimalInput on the
// same object is enabled (an object without one always takes input), the horse reads the
// axes "Vertical" (forward, back) and "Horizontal" (turn toward the right), runs while
// "LeftShift" is held, and moves through its CharacterController; gravity pulls it
// whatever the input. A scripted player steers instead through setSteering or
// steerTowards, which take the place of the axes for one frame.
//
// While mounted the rider object is kept on the mount point (or on the horse without one)
// and its colliders go with it as moving colliders that neither block nor meet the
// horse's. Dismounting sets the rider down at dismountOffset (in the horse's frame) and,
// if it hangs below the horse, takes it out from under it.
//
// `mounted` is the state the scene starts in; starting mounted places the rider but fires
// no event. mount() and dismount() fire OnMount / OnDismount once per change of state.

#include "platform/content/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Mover.h"

namespace platform {

template <class T>
class Reflector;

class AnimalController : public Component, public Mover {
 public:
  float walkSpeed = 2.0f;   // m/s
  float runSpeed = 6.0f;    // m/s
  float turnSpeed = 90.0f;  // degrees per second at full turn
  float gravity = 20.0f;    // m/s^2
  Ref<GameObject> rider;
  Ref<GameObject> mountPoint;
  bool mounted = false;
  Vec3 dismountOffset{-1.0f, 0.0f, 0.0f};
  Event OnMount;
  Event OnDismount;

  static void reflect(Reflector<AnimalController>& r);

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;

  void mount();
  void dismount();

  // For this frame in place of the axes; each is clamped to [-1, 1].
  void setSteering(float forward, float turn, bool run = false);
  // Steers this frame toward `target` on the ground plane: turns toward it, walks (or runs)
  // when it lies ahead, and stops within arriveDistance. Returns the horizontal distance
  // left.
  float steerTowards(const Vec3& target, bool run = false, float arriveDistance = 0.5f);

  bool takesInput() const;     // mounted, and the input component enabled (or absent)
  float verticalSpeed() const { return verticalSpeed_; }

 private:
  void holdRider();
  void bindRider(bool bind);

  float steerForward_ = 0.0f;
  float steerTurn_ = 0.0f;
  bool steerRun_ = false;
  bool steering_ = false;
  float verticalSpeed_ = 0.0f;
  bool warnedNoController_ = false;
  bool warnedRider_ = false;
};

}  // namespace platform

#pragma once
// Holds an item (`Gun`) in the pose for the character's state and, in the animation IK
// pass, puts the character's hands on the item's grip points for that state. Sits on the
// character's object, beside its state machine.

#include "common/WarnOnce.h"

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {
class Animator;
}

namespace game {

HG_ENUM(PlayerState, Locomotion, Aiming)

// The grip points and the item's pose for one state.
struct IKPointsClass {
  static constexpr const char* kRecordName = "IKPointsClass";
  platform::Ref<platform::GameObject> rightHand;  // either hand may be left empty
  platform::Ref<platform::GameObject> leftHand;
  platform::Ref<platform::GameObject> GunTransform;  // its local position and rotation are the pose

  static void reflect(platform::Reflector<IKPointsClass>& r);
};

class IKControl : public platform::Behaviour {
 public:
  PlayerState playerState = PlayerState::Locomotion;
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::GameObject> Gun;
  bool ikActive = false;
  float RestTime = 5.0f;
  int ClassNum = 0;  // into IKPoints: 0 in locomotion, 1 when aiming
  std::vector<IKPointsClass> IKPoints;
  platform::Ref<platform::GameObject> player;

  void onCreate() override;
  void onFixedUpdate() override;
  void onAnimatorIK(int layer) override;

  static void reflect(platform::Reflector<IKControl>& r);

 private:
  enum Missing : unsigned { kNoAnimator, kNoPoints, kNoPose };
  const IKPointsClass* points();  // IKPoints[ClassNum]; nullptr (logged once) outside the list

  WarnOnce once_;
};

}  // namespace game

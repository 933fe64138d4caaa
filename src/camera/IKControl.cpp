/*
 * Poses a held item and steers the hands to it in two passes that share ClassNum. The physics step
 * derives ClassNum from playerState and copies the matching pose onto the item; the animation IK
 * pass then uses the same entry to set the hand goals. Both get the entry through points, which
 * turns an index outside the list into nullptr, so a short list leaves the item and the goals as
 * they were.
 */
#include "camera/IKControl.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <fmt/format.h>

namespace game {

using platform::AvatarIKGoal;

void IKPointsClass::reflect(platform::Reflector<IKPointsClass>& r) {
  r.field("rightHand", &IKPointsClass::rightHand)
      .field("leftHand", &IKPointsClass::leftHand)
      .field("GunTransform", &IKPointsClass::GunTransform);
}

void IKControl::reflect(platform::Reflector<IKControl>& r) {
  r.describe("On a character beside its Animator: holds the Gun item in the pose of its state and puts the hands on the item's grip points.")
      .field("playerState", &IKControl::playerState)
      .field("animator", &IKControl::animator)
      .field("Gun", &IKControl::Gun)
      .field("ikActive", &IKControl::ikActive)
      .field("RestTime", &IKControl::RestTime)
      .field("ClassNum", &IKControl::ClassNum)
      .field("IKPoints", &IKControl::IKPoints)
      .field("player", &IKControl::player)
      .rule("IKPoints: one entry for locomotion and one for aiming (warning)", [](const IKControl& c, std::vector<platform::RuleFinding>& out) {
        // With a single entry, aiming sets ClassNum to 1, which lies outside the list, and the
        // item keeps its last pose.
        if (c.IKPoints.size() < 2)
          out.push_back({"IKPoints",
                         fmt::format("has {} entries; locomotion and aiming need one each", c.IKPoints.size()),
                         true});
      });
}

// When a player is set, the lookup on it replaces the animator that content supplied; without a
// player, that one stays.
void IKControl::onCreate() {
  if (platform::GameObject* p = player.get())
    animator = platform::Ref<platform::Animator>(p->getComponent<platform::Animator>());
}

// The bounds are checked on each call because ClassNum is a public field that content can write.
// The physics step and the IK pass both come through here repeatedly, hence the warning that is
// given once.
const IKPointsClass* IKControl::points() {
  if (ClassNum >= 0 && ClassNum < static_cast<int>(IKPoints.size()))
    return &IKPoints[static_cast<std::size_t>(ClassNum)];
  once_.warn(kNoPoints, "IKControl on \"{}\": no IK points for state {} (the list has {})", name(), ClassNum,
             IKPoints.size());
  return nullptr;
}

void IKControl::onFixedUpdate() {
  if (playerState == PlayerState::Locomotion) ClassNum = 0;
  if (playerState == PlayerState::Aiming) ClassNum = 1;
  platform::GameObject* item = Gun.get();
  if (!item) return;
  const IKPointsClass* set = points();
  if (!set) return;
  platform::GameObject* pose = set->GunTransform.get();
  if (!pose) return once_.warn(kNoPose, "IKControl on \"{}\": IK points {} have no item pose", name(), ClassNum);
  // These are local values, so the item lands on the pose object only if both have the same parent
  // or parents placed alike.
  item->transform().setLocalRotation(pose->transform().localRotation());
  item->transform().setLocalPosition(pose->transform().localPosition());
}

void IKControl::onAnimatorIK(int /*layer*/) {
  platform::GameObject* p = player.get();
  platform::Animator* own = p ? p->getComponent<platform::Animator>() : nullptr;
  platform::Animator* goals = animator.get();
  // Two references are checked: the Animator on the player decides whether IK runs, while the
  // goals go to the one in animator. Only a missing animator is logged; an absent or disabled one
  // on the player ends the pass quietly.
  if (!own || !own->enabled() || !goals) {
    if (!goals) once_.warn(kNoAnimator, "IKControl on \"{}\": the player has no state machine for IK", name());
    return;
  }
  if (!ikActive) {
    goals->setIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
    goals->setIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
    return;
  }
  for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                         AvatarIKGoal::LeftFoot}) {
    goals->setIKPositionWeight(g, 1.0f);
    goals->setIKRotationWeight(g, 1.0f);
  }
  const IKPointsClass* set = points();
  if (!set) return;
  // Grip points are read in world space on each pass, so the hand follows a grip that has moved
  // since the last one.
  if (platform::GameObject* hand = set->leftHand.get()) {
    goals->setIKPosition(AvatarIKGoal::LeftHand, hand->transform().position());
    goals->setIKRotation(AvatarIKGoal::LeftHand, hand->transform().rotation());
  }
  if (platform::GameObject* hand = set->rightHand.get()) {
    goals->setIKPosition(AvatarIKGoal::RightHand, hand->transform().position());
    goals->setIKRotation(AvatarIKGoal::RightHand, hand->transform().rotation());
  }
}

}  // namespace game

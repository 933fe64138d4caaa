#pragma once

#include "platform/anim/StateBehaviour.h"
#include "platform/content/Registry.h"

namespace game {

// On a sub-state machine of a wolf's animator: entering it fails the level and sounds
// the wolf's death; without a gameplay manager it does neither.
class stateMachineBehavior : public platform::StateBehaviour {
 public:
  void onStateMachineEnter(platform::Animator& animator, const std::string& machinePath) override;

  static void reflect(platform::Reflector<stateMachineBehavior>& r);
};

}  // namespace game

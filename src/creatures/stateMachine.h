#pragma once

#include "platform/anim/StateBehaviour.h"
#include "platform/content/Registry.h"

namespace game {

// On a sub-state machine of an animator: entering it fails the level.
class stateMachine : public platform::StateBehaviour {
 public:
  void onStateMachineEnter(platform::Animator& animator, const std::string& machinePath) override;

  static void reflect(platform::Reflector<stateMachine>& r);
};

}  // namespace game

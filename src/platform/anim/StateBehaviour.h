#pragma once
// Game code that reacts to an Animator's moves derives from this and sits on the
// animator's object. `state` names what it belongs to: a state, or a sub-state machine
// by its path ("Death", "Wolf/Death"). One on a machine hears the machine being entered
// and left, and also every state inside it being entered and left.
//
// On a move the calls come in this order: the old state's exit, the exits of the
// machines left (innermost first), the entries of the machines entered (outermost
// first), the new state's entry. They are calls of the state machine, not frame hooks,
// so they reach a behaviour whether or not the component is enabled.

#include <string>

#include "platform/core/Component.h"

namespace platform {

template <class T>
class Reflector;
class Animator;

struct StateInfo {
  std::string name;
  std::string machine;  // path of the sub-state machine holding it; empty at the top
  float length = 0.0f;
  bool loop = false;
  float time = 0.0f;  // seconds in the state
  float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
};

class StateBehaviour : public Behaviour {
 public:
  std::string state;

  static void reflect(Reflector<StateBehaviour>& r);

  virtual void onStateEnter(Animator& /*animator*/, const StateInfo& /*info*/, int /*layer*/) {}
  virtual void onStateExit(Animator& /*animator*/, const StateInfo& /*info*/, int /*layer*/) {}
  virtual void onStateMachineEnter(Animator& /*animator*/, const std::string& /*machinePath*/) {}
  virtual void onStateMachineExit(Animator& /*animator*/, const std::string& /*machinePath*/) {}
};

}  // namespace platform

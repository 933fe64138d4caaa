#pragma once
// A state machine of named states, grouped into sub-state machines by path, driven by
// integer, bool and trigger parameters. It moves in the animate phase with scaled
// frame time while enabled on an active object: a requested play() first, otherwise
// the current state's time runs on and an exit-time move (`next`) or the first
// transition whose condition holds takes it to another state. One move per frame.
//
// The graph is read from the content fields at first use; later edits to them are not
// seen. Names that lead nowhere are logged then and left out.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/StateBehaviour.h"
#include "platform/content/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;
struct RuleFinding;

HG_ENUM(AnimatorParameterType, Integer, Bool, Trigger)
HG_ENUM(AvatarIKGoal, LeftHand, RightHand, LeftFoot, RightFoot)

struct AnimatorState {
  static constexpr const char* kRecordName = "AnimatorState";
  std::string name;     // unique within the animator
  std::string machine;  // sub-state machine path ("Death", "Wolf/Death"); empty at the top
  float length = 1.0f;  // seconds
  bool loop = false;
  std::string next;  // entered when the state has played to its end; empty: stay

  static void reflect(Reflector<AnimatorState>& r);
};

struct AnimatorParameter {
  static constexpr const char* kRecordName = "AnimatorParameter";
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Integer;
  int defaultValue = 0;  // bools and triggers: 0 or 1

  static void reflect(Reflector<AnimatorParameter>& r);
};

// Taken when `parameter` equals `equals` (a bool or a set trigger counts as 1; a
// trigger is reset by the move it causes). An empty `from` means any other state.
struct AnimatorTransition {
  static constexpr const char* kRecordName = "AnimatorTransition";
  std::string from;
  std::string to;
  std::string parameter;
  int equals = 0;

  static void reflect(Reflector<AnimatorTransition>& r);
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first listed state
  bool ikPass = false;       // call onAnimatorIK(0) on this object's components every frame
  float speed = 1.0f;

  static void reflect(Reflector<Animator>& r);

  void onEnable() override;
  void onDisable() override;

  // Moves to the state at the next animate phase; a state already current (or already
  // asked for) is not restarted. False (logged) for a state the machine does not have.
  bool play(std::string_view stateName);

  // False (logged) for a parameter not declared or declared with another type.
  bool setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;  // 0 when unknown
  bool setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  bool setTrigger(std::string_view name);
  bool resetTrigger(std::string_view name);

  const std::string& currentStateName() const;  // empty before the first state is entered
  bool isInState(std::string_view stateName) const;
  StateInfo currentState() const;
  bool hasState(std::string_view stateName) const;

  // IK goals, valid for the frame's IK pass: every pass starts with all weights at 0,
  // so a goal the pass does not set again has no pull. Weights are clamped to [0, 1].
  void setIKPosition(AvatarIKGoal goal, const Vec3& position);
  void setIKPositionWeight(AvatarIKGoal goal, float weight);
  void setIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void setIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 getIKPosition(AvatarIKGoal goal) const;
  float getIKPositionWeight(AvatarIKGoal goal) const;
  Quat getIKRotation(AvatarIKGoal goal) const;
  float getIKRotationWeight(AvatarIKGoal goal) const;
  void setLookAtPosition(const Vec3& position) { lookAt_.position = position; }
  void setLookAtWeight(float weight);
  Vec3 lookAtPosition() const { return lookAt_.position; }
  float lookAtWeight() const { return lookAt_.weight; }

  // AnimationSystem: one frame of scaled time.
  void update(float seconds);

 private:
  struct Node {
    std::string name;
    std::string machine;
    float length = 0.0f;
    bool loop = false;
    int next = -1;
  };
  struct Edge {
    int from = -1;  // -1: any state
    int to = -1;
    int parameter = -1;
    int equals = 0;
  };
  struct Param {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Integer;
    int value = 0;
  };
  struct Goal {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  struct LookAt {
    Vec3 position{0.0f};
    float weight = 0.0f;
  };

  struct Graph {
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::vector<Param> params;
    int defaultNode = -1;
  };
  // Reads the content fields; every name that leads nowhere is reported and left out.
  static Graph build(const Animator& a, std::vector<RuleFinding>& problems);
  void compile() const;
  int stateIndex(std::string_view name) const;
  Param* param(std::string_view name, AnimatorParameterType type, const char* what);
  const Param* findParam(std::string_view name) const;
  Goal* goalFor(AvatarIKGoal goal);
  const Goal* goalFor(AvatarIKGoal goal) const;
  StateInfo infoOf(int node, float time) const;
  void moveTo(int target);
  void runIKPass();

  // The compiled graph; mutable because queries compile on first use.
  mutable bool compiled_ = false;
  mutable Graph graph_;

  int current_ = -1;
  int requested_ = -1;
  float stateTime_ = 0.0f;
  std::array<Goal, 4> goals_{};
  LookAt lookAt_;
};

}  // namespace platform

/*
 * Drives an Animator through whole world frames and checks which state it is in, what its
 * listeners hear and what its content rule reports. MachineWorld builds one small state graph, and
 * hook() adds listeners that write to a shared journal, so a test can compare the exact order of
 * calls. The usual path is a request such as play(), setInteger() or setTrigger(), then
 * world.step() or world.run(), then the checks, because requests are acted on only during a frame.
 * The last test never steps the world: it calls the registered rule directly on a graph with bad
 * names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// The defaults give a looping one-second state outside any sub-state machine and with no follow-up
// state, so callers spell out only what differs.
AnimatorState makeState(std::string name, std::string machine = "", float length = 1.0f,
                        bool loop = true, std::string next = "") {
  AnimatorState s;
  s.name = std::move(name);
  s.machine = std::move(machine);
  s.length = length;
  s.loop = loop;
  s.next = std::move(next);
  return s;
}

// Writes every state-machine call it receives as "<its state>:<call> <what>".
struct Hook : StateBehaviour {
  // Points at the journal of the MachineWorld that made the hook. note() dereferences it
  // unchecked, so it must be set before the first frame that reaches this hook.
  std::vector<std::string>* journal = nullptr;
  void note(const std::string& line) { journal->push_back(state + ":" + line); }
  void onStateEnter(Animator&, const StateInfo& s, int) override { note("enter " + s.name); }
  void onStateExit(Animator&, const StateInfo& s, int) override { note("exit " + s.name); }
  void onStateMachineEnter(Animator&, const std::string& m) override { note("machineEnter " + m); }
  void onStateMachineExit(Animator&, const std::string& m) override { note("machineExit " + m); }
};

// Idle and Attack sit at the top level, Run in Wolf, and Fall and Lie in the nested Wolf/Death.
// Fall and Attack last 0.5 s, do not loop and name a next state, so they leave by themselves. Idle
// is listed first and no defaultState is set, which makes Idle the starting state the tests
// expect.
struct MachineWorld {
  World world;
  GameObject* wolf = world.createObject("wolf");
  Animator* animator = nullptr;
  std::vector<std::string> journal;

  MachineWorld() {
    World::Assembly assembly(world);  // the graph is in place before any hook runs
    animator = wolf->addComponent<Animator>();
    animator->states = {makeState("Idle"), makeState("Run", "Wolf"),
                        makeState("Fall", "Wolf/Death", 0.5f, false, "Lie"),
                        makeState("Lie", "Wolf/Death"),
                        makeState("Attack", "", 0.5f, false, "Idle")};
    AnimatorParameter mode;
    mode.name = "Mode";
    AnimatorParameter hit;
    hit.name = "Hit";
    hit.type = AnimatorParameterType::Trigger;
    animator->parameters = {mode, hit};
    // The members are from, to, parameter and value: Idle moves to Run when Mode equals 2. The
    // empty "from" in the next transition stands for any state.
    AnimatorTransition toRun{"Idle", "Run", "Mode", 2};
    AnimatorTransition anyToAttack{"", "Attack", "Hit", 1};
    animator->transitions = {toRun, anyToAttack};
  }
  // Components are added in call order, and the journals expected below list hooks in that same
  // order, so reordering hook() calls in a test changes its expected result.
  Hook* hook(std::string state) {
    auto* h = wolf->addComponent<Hook>();
    h->state = std::move(state);
    h->journal = &journal;
    return h;
  }
};

// Before the first step no state is current and the name is empty. The default state is entered by
// the frame itself, and its enter call is heard just like that of a later move.
TEST(Animator, EntersTheDefaultStateOnItsFirstFrame) {
  MachineWorld w;
  w.hook("Idle");
  EXPECT_EQ(w.animator->currentStateName(), "");
  w.world.step();
  EXPECT_TRUE(w.animator->isInState("Idle"));
  EXPECT_EQ(w.journal, std::vector<std::string>{"Idle:enter Idle"});
}

TEST(Animator, BehavioursHearAMoveInOrderThroughSubStateMachines) {
  MachineWorld w;
  w.hook("Idle");
  w.hook("Wolf/Death");
  w.hook("Fall");
  w.hook("Wolf");
  w.world.step();
  w.animator->play("Run");
  w.world.step();
  // Drops the calls from entering Idle and moving to Run, so the comparison below holds the next
  // move alone.
  w.journal.clear();

  // Run (in Wolf) to Fall (in Wolf/Death): Wolf is neither left nor entered again.
  w.animator->play("Fall");
  w.world.step();
  // Exits come first, then entry into the new machine, then the state entries. A hook named after
  // a machine also hears the states inside it, which is why Wolf hears "exit Run" and "enter Fall"
  // without a machine call of its own.
  EXPECT_EQ(w.journal, (std::vector<std::string>{
                           "Wolf:exit Run",
                           "Wolf/Death:machineEnter Wolf/Death",
                           "Wolf/Death:enter Fall",
                           "Fall:enter Fall",
                           "Wolf:enter Fall",
                       }));
  w.journal.clear();
  w.animator->play("Idle");
  w.world.step();
  // Going back to the top level leaves both machines, the inner Wolf/Death before the outer Wolf,
  // and only after the state exits. Idle is entered last.
  EXPECT_EQ(w.journal, (std::vector<std::string>{
                           "Wolf/Death:exit Fall",
                           "Fall:exit Fall",
                           "Wolf:exit Fall",
                           "Wolf/Death:machineExit Wolf/Death",
                           "Wolf:machineExit Wolf",
                           "Idle:enter Idle",
                       }));
}

// play() returns whether the state exists, not whether the move has happened: the animator is
// still in Idle right after the call.
TEST(Animator, PlayTakesEffectInTheAnimatePhaseAndDoesNotRestart) {
  MachineWorld w;
  w.hook("Run");
  w.world.step();
  EXPECT_TRUE(w.animator->play("Run"));
  EXPECT_TRUE(w.animator->isInState("Idle"));
  w.world.run(0.5);
  EXPECT_TRUE(w.animator->isInState("Run"));
  const float t = w.animator->currentState().time;
  EXPECT_GT(t, 0.4f);
  // Asking for the state that is already running must keep its clock going. The later time and the
  // single "enter Run" in the journal both show that nothing restarted.
  w.animator->play("Run");
  w.world.step();
  EXPECT_GT(w.animator->currentState().time, t);
  EXPECT_EQ(w.journal, std::vector<std::string>{"Run:enter Run"});
  log::clear();
  // An unknown state name is refused with false and exactly one log line, which is why the log is
  // cleared just before.
  EXPECT_FALSE(w.animator->play("Howl"));
  EXPECT_EQ(log::lines().size(), 1u);
}

TEST(Animator, IntegerParameterAndExitTimeTransitions) {
  MachineWorld w;
  w.world.step();
  ASSERT_TRUE(w.animator->isInState("Idle"));
  // Setting a declared integer succeeds even when no transition wants the value: 1 is not the 2
  // that Idle to Run asks for, so Idle stays.
  EXPECT_TRUE(w.animator->setInteger("Mode", 1));
  w.world.step();
  EXPECT_TRUE(w.animator->isInState("Idle"));
  w.animator->setInteger("Mode", 2);
  EXPECT_EQ(w.animator->getInteger("Mode"), 2);
  w.world.step();  // taken in the frame the parameter was set
  EXPECT_TRUE(w.animator->isInState("Run"));
  // Without this reset Mode would still be 2 when the attack returns to Idle, and Idle to Run
  // could fire and spoil the last check.
  w.animator->setInteger("Mode", 0);

  // Declared parameters only, each with its own type.
  log::clear();
  EXPECT_FALSE(w.animator->setInteger("Speed", 3));
  EXPECT_FALSE(w.animator->setInteger("Hit", 1));
  // One line for the undeclared Speed and one for Hit, which is declared but as a trigger rather
  // than an integer.
  EXPECT_EQ(log::lines().size(), 2u);

  // A trigger from any state, used up by its move; the attack leaves by exit time.
  w.animator->setTrigger("Hit");
  w.world.step();
  EXPECT_TRUE(w.animator->isInState("Attack"));
  EXPECT_FALSE(w.animator->getBool("Hit"));
  // Attack lasts 0.5 s: after about 0.45 s it is still running, and the further 0.1 s carries it
  // past the end and on to its next state, Idle.
  w.world.run(0.45);
  EXPECT_TRUE(w.animator->isInState("Attack"));
  w.world.run(0.1);
  EXPECT_TRUE(w.animator->isInState("Idle"));
}

// Counts every IK call, even when inactive, so a test can tell a pass that set nothing from a pass
// that never came. The rotation weight of 2 is out of range on purpose, to show the clamp to 1.
struct Hands : Behaviour {
  Animator* animator = nullptr;
  bool active = true;
  int calls = 0;
  void onAnimatorIK(int layer) override {
    ++calls;
    EXPECT_EQ(layer, 0);
    if (!active) return;
    animator->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    animator->setIKRotationWeight(AvatarIKGoal::RightHand, 2.0f);
    animator->setIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
    animator->setIKRotation(AvatarIKGoal::RightHand, math::euler(0, 90, 0));
    animator->setLookAtPosition({0, 1, 5});
    animator->setLookAtWeight(0.5f);
  }
};

TEST(Animator, IKPassCallsTheObjectsComponentsAndKeepsTheGoals) {
  MachineWorld w;
  auto* hands = w.wolf->addComponent<Hands>();
  hands->animator = w.animator;
  w.world.step();
  EXPECT_EQ(hands->calls, 0);  // the pass is off

  w.animator->ikPass = true;
  w.world.step();
  EXPECT_EQ(hands->calls, 1);
  EXPECT_EQ(w.animator->getIKPosition(AvatarIKGoal::RightHand), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(w.animator->getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_FLOAT_EQ(w.animator->getIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);  // clamped
  // Rotations are compared by the angle between them, with a small tolerance, rather than
  // component by component.
  EXPECT_NEAR(
      math::angle(w.animator->getIKRotation(AvatarIKGoal::RightHand), math::euler(0, 90, 0)), 0.0f,
      1e-3f);
  EXPECT_FLOAT_EQ(w.animator->lookAtWeight(), 0.5f);
  EXPECT_FLOAT_EQ(w.animator->getIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);

  // Weights last one pass: a pass that sets nothing leaves no pull.
  hands->active = false;
  w.world.step();
  EXPECT_FLOAT_EQ(w.animator->getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_FLOAT_EQ(w.animator->lookAtWeight(), 0.0f);

  // Neither a disabled animator nor a disabled component gets a pass.
  w.animator->setEnabled(false);
  w.world.step();
  w.animator->setEnabled(true);
  hands->setEnabled(false);
  w.world.step();
  // The count is one active pass plus one inactive pass. The two steps with the animator or the
  // component disabled add nothing.
  EXPECT_EQ(hands->calls, 2);
}

TEST(Animator, ContentRuleReportsNamesThatLeadNowhere) {
  Registry registry;
  register_anim(registry);
  const ComponentType* type = registry.find("Animator");
  ASSERT_NE(type, nullptr);
  // Stops the test here if the rule is absent, since rules[0] is called below.
  ASSERT_EQ(type->rules.size(), 1u);

  World world;
  World::Assembly assembly(world);
  GameObject* o = world.createObject("a");
  auto* a = o->addComponent<Animator>();
  // Holds seven faults for seven findings: a repeated Idle, a state named like its machine Wolf,
  // the missing Gone, Nowhere and Sleep, the undeclared parameter Mode, and a hook listening for
  // Howl. The order of the findings is compared too.
  a->states = {makeState("Idle", "", 1.0f, true, "Gone"), makeState("Idle"),
               makeState("Wolf", "Wolf")};
  a->transitions = {AnimatorTransition{"Idle", "Nowhere", "Mode", 1}};
  a->defaultState = "Sleep";
  o->addComponent<Hook>()->state = "Howl";
  std::vector<RuleFinding> found;
  type->rules[0](*a, found);
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(f.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"states[1].name", "states", "states[0].next",
                                             "transitions[0].to", "transitions[0].parameter",
                                             "defaultState", "a"}));
  // The faulty graph is only inspected, so the assembly is cancelled rather than completed.
  assembly.cancel();
}

}  // namespace

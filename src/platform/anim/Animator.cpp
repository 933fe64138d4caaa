/*
 * Runs a state machine whose states, parameters and transitions are content that names each other
 * by string. build turns the names into indices and reports what does not fit, and compile keeps
 * that graph for the calls that need it. play and the parameter setters only store a value; update
 * acts on them, making at most one move per call, and moveTo tells the state behaviours and
 * observers. With ikPass on, update ends by letting the object's other components set IK goals and
 * weights.
 */
#include "platform/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

namespace {

// "Wolf/Death" gives {"Wolf", "Wolf/Death"}; the top level gives nothing.
std::vector<std::string> machineChain(const std::string& path) {
  std::vector<std::string> chain;
  if (path.empty()) return chain;
  for (std::size_t pos = path.find('/'); pos != std::string::npos; pos = path.find('/', pos + 1))
    chain.push_back(path.substr(0, pos));
  chain.push_back(path);
  return chain;
}

// The check for '/' keeps "Wolfhound" out of "Wolf", while "Wolf/Death" counts as inside it.
bool inMachine(const std::string& machine, const std::string& scope) {
  return machine == scope ||
         (machine.size() > scope.size() && machine.compare(0, scope.size(), scope) == 0 &&
          machine[scope.size()] == '/');
}

// Anything not finite, infinity included, becomes 0 and not 1.
float clampWeight(float w) { return std::isfinite(w) ? math::clamp01(w) : 0.0f; }

}  // namespace

void AnimatorState::reflect(Reflector<AnimatorState>& r) {
  r.field("name", &AnimatorState::name)
      .field("machine", &AnimatorState::machine)
      .field("length", &AnimatorState::length)
      .field("loop", &AnimatorState::loop)
      .field("next", &AnimatorState::next);
}

void AnimatorParameter::reflect(Reflector<AnimatorParameter>& r) {
  r.field("name", &AnimatorParameter::name)
      .field("type", &AnimatorParameter::type)
      .field("defaultValue", &AnimatorParameter::defaultValue);
}

void AnimatorTransition::reflect(Reflector<AnimatorTransition>& r) {
  r.field("from", &AnimatorTransition::from)
      .field("to", &AnimatorTransition::to)
      .field("parameter", &AnimatorTransition::parameter)
      .field("equals", &AnimatorTransition::equals);
}

void StateBehaviour::reflect(Reflector<StateBehaviour>& r) {
  r.field("state", &StateBehaviour::state);
}

// The rule runs the same build as compile and drops the graph, so content checks report the
// problems the running machine would log.
void Animator::reflect(Reflector<Animator>& r) {
  r.describe("A state machine of animation states, with parameters, transitions and state behaviours.");
  r.field("states", &Animator::states)
      .field("parameters", &Animator::parameters)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .field("ikPass", &Animator::ikPass)
      .field("speed", &Animator::speed)
      .rule("states, parameters and transitions name each other correctly", [](const Animator& a, std::vector<RuleFinding>& out) { build(a, out); });
}

// Works in order: states, then their next links, which may name a state listed later, then
// parameters, transitions and the default. The result can be used even with problems, because an
// entry that does not resolve is left out or given a fallback.
Animator::Graph Animator::build(const Animator& a, std::vector<RuleFinding>& problems) {
  Graph g;
  auto nodeIndex = [&g](std::string_view n) {
    for (std::size_t i = 0; i < g.nodes.size(); ++i)
      if (g.nodes[i].name == n) return static_cast<int>(i);
    return -1;
  };
  auto paramIndex = [&g](std::string_view n) {
    for (std::size_t i = 0; i < g.params.size(); ++i)
      if (g.params[i].name == n) return static_cast<int>(i);
    return -1;
  };

  std::vector<std::string> machines;
  for (std::size_t i = 0; i < a.states.size(); ++i) {
    const AnimatorState& s = a.states[i];
    const std::string at = fmt::format("states[{}]", i);
    // Only the states taken so far are searched, so of two with one name the first stays.
    if (s.name.empty() || nodeIndex(s.name) >= 0) {
      problems.push_back(
          {at + ".name", "state '" + s.name + "' is unnamed or listed twice; left out"});
      continue;
    }
    Node n;
    n.name = s.name;
    n.machine = s.machine;
    n.loop = s.loop;
    if (std::isfinite(s.length) && s.length >= 0.0f) {
      n.length = s.length;
    } else {
      problems.push_back({at + ".length", "a state's length must be 0 or more; taken as 0"});
    }
    g.nodes.push_back(std::move(n));
    for (auto& m : machineChain(s.machine))
      if (std::find(machines.begin(), machines.end(), m) == machines.end()) machines.push_back(m);
  }
  // Only reported: both stay in the graph, and a behaviour under that name then answers to either.
  for (std::size_t i = 0; i < g.nodes.size(); ++i)
    if (std::find(machines.begin(), machines.end(), g.nodes[i].name) != machines.end())
      problems.push_back(
          {"states", "'" + g.nodes[i].name + "' names both a state and a sub-state machine"});
  for (std::size_t i = 0; i < a.states.size(); ++i) {
    const AnimatorState& s = a.states[i];
    if (s.next.empty()) continue;
    const int self = nodeIndex(s.name);
    const int next = nodeIndex(s.next);
    if (next < 0)
      problems.push_back({fmt::format("states[{}].next", i), "no state '" + s.next + "'"});
    else if (self >= 0 && g.nodes[static_cast<std::size_t>(self)].next < 0)
      g.nodes[static_cast<std::size_t>(self)].next = next;
  }

  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    const AnimatorParameter& p = a.parameters[i];
    if (p.name.empty() || paramIndex(p.name) >= 0) {
      problems.push_back({fmt::format("parameters[{}].name", i),
                          "parameter '" + p.name + "' is unnamed or listed twice; left out"});
      continue;
    }
    // Flags are held as 0 or 1, as setBool and setTrigger store them, so a default of 5 becomes 1
    // and matches a transition that asks for 1.
    const bool flag = p.type != AnimatorParameterType::Integer;
    g.params.push_back(
        Param{p.name, p.type, flag ? (p.defaultValue != 0 ? 1 : 0) : p.defaultValue});
  }

  for (std::size_t i = 0; i < a.transitions.size(); ++i) {
    const AnimatorTransition& t = a.transitions[i];
    const std::string at = fmt::format("transitions[{}]", i);
    Edge e;
    // An empty from gives -1, meaning any state. An unknown name gives -1 too, so the check below
    // has to look at the text as well.
    e.from = t.from.empty() ? -1 : nodeIndex(t.from);
    e.to = nodeIndex(t.to);
    e.parameter = paramIndex(t.parameter);
    e.equals = t.equals;
    bool ok = true;
    if (!t.from.empty() && e.from < 0) {
      problems.push_back({at + ".from", "no state '" + t.from + "'"});
      ok = false;
    }
    if (e.to < 0) {
      problems.push_back({at + ".to", "no state '" + t.to + "'"});
      ok = false;
    }
    if (e.parameter < 0) {
      problems.push_back({at + ".parameter", "no parameter '" + t.parameter + "'"});
      ok = false;
    }
    // Kept only when fully resolved, since update uses to and parameter as indices without
    // checking them.
    if (ok) g.edges.push_back(e);
  }

  if (a.defaultState.empty()) {
    g.defaultNode = g.nodes.empty() ? -1 : 0;
  } else {
    g.defaultNode = nodeIndex(a.defaultState);
    if (g.defaultNode < 0) {
      problems.push_back({"defaultState", "no state '" + a.defaultState + "'"});
      g.defaultNode = g.nodes.empty() ? -1 : 0;
    }
  }

  for (StateBehaviour* b : a.gameObject().getComponents<StateBehaviour>())
    if (nodeIndex(b->state) < 0 &&
        std::find(machines.begin(), machines.end(), b->state) == machines.end())
      problems.push_back({a.gameObject().path(), "a state behaviour belongs to '" + b->state +
                                                     "', which this animator lacks"});
  return g;
}

// Const so that lookups such as hasState can build the graph before the first update. Edits to the
// lists after that have no effect while compiled_ stays set.
void Animator::compile() const {
  if (compiled_) return;
  compiled_ = true;
  std::vector<RuleFinding> problems;
  graph_ = build(*this, problems);
  for (auto& p : problems)
    log::warningf("Animator on '{}': {}: {}", gameObject().path(), p.path, p.message);
}

// No state is entered here; the default one waits for the first update.
void Animator::onEnable() { world().system<AnimationSystem>().attach(*this); }

void Animator::onDisable() {
  if (auto* sys = world().findSystem<AnimationSystem>()) sys->detach(*this);
}

int Animator::stateIndex(std::string_view name) const {
  compile();
  for (std::size_t i = 0; i < graph_.nodes.size(); ++i)
    if (graph_.nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::hasState(std::string_view stateName) const { return stateIndex(stateName) >= 0; }

// Only notes the request for the next update, where the last one made wins. The name is checked
// now, so false means an unknown state.
bool Animator::play(std::string_view stateName) {
  const int i = stateIndex(stateName);
  if (i < 0) {
    log::warningf("Animator on '{}': no state '{}' to play", gameObject().path(), stateName);
    return false;
  }
  requested_ = i;
  return true;
}

const Animator::Param* Animator::findParam(std::string_view name) const {
  compile();
  for (auto& p : graph_.params)
    if (p.name == name) return &p;
  return nullptr;
}

Animator::Param* Animator::param(std::string_view name, AnimatorParameterType type,
                                 const char* what) {
  compile();
  for (auto& p : graph_.params) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    log::warningf("Animator on '{}': {} on parameter '{}' of type {}", gameObject().path(), what,
                  name, enumName(p.type));
    return nullptr;
  }
  log::warningf("Animator on '{}': {} on parameter '{}', which is not declared",
                gameObject().path(), what, name);
  return nullptr;
}

bool Animator::setInteger(std::string_view name, int value) {
  Param* p = param(name, AnimatorParameterType::Integer, "setInteger");
  if (p) p->value = value;
  return p != nullptr;
}

int Animator::getInteger(std::string_view name) const {
  const Param* p = findParam(name);
  return p ? p->value : 0;
}

bool Animator::setBool(std::string_view name, bool value) {
  Param* p = param(name, AnimatorParameterType::Bool, "setBool");
  if (p) p->value = value ? 1 : 0;
  return p != nullptr;
}

bool Animator::getBool(std::string_view name) const {
  const Param* p = findParam(name);
  return p && p->value != 0;
}

// The trigger stays set until a transition uses it up or resetTrigger clears it.
bool Animator::setTrigger(std::string_view name) {
  Param* p = param(name, AnimatorParameterType::Trigger, "setTrigger");
  if (p) p->value = 1;
  return p != nullptr;
}

bool Animator::resetTrigger(std::string_view name) {
  Param* p = param(name, AnimatorParameterType::Trigger, "resetTrigger");
  if (p) p->value = 0;
  return p != nullptr;
}

// The static empty string gives the reference something to refer to while no state is current.
const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ >= 0 ? graph_.nodes[static_cast<std::size_t>(current_)].name : none;
}

bool Animator::isInState(std::string_view stateName) const {
  // Without the first test an empty name would match before any state is entered.
  return current_ >= 0 && currentStateName() == stateName;
}

StateInfo Animator::infoOf(int node, float time) const {
  StateInfo info;
  if (node < 0) return info;
  const Node& n = graph_.nodes[static_cast<std::size_t>(node)];
  info.name = n.name;
  info.machine = n.machine;
  info.length = n.length;
  info.loop = n.loop;
  info.time = time;
  return info;
}

StateInfo Animator::currentState() const { return infoOf(current_, stateTime_); }

// Calls the hooks from the inside out, then from the outside in. Going from machine "Wolf/Run" to
// "Wolf/Death", the chains have "Wolf" in common, so shared is 1: the old state exits, then
// "Wolf/Run", then "Wolf/Death" is entered and after it the new state, while "Wolf" gets no
// machine exit or enter.
void Animator::moveTo(int target) {
  // Weak references, because a hook may destroy a behaviour that is still to be called.
  std::vector<Ref<StateBehaviour>> hooks;
  for (StateBehaviour* b : gameObject().getComponents<StateBehaviour>()) hooks.emplace_back(b);
  auto each = [&hooks](auto&& fn) {
    for (auto& h : hooks)
      if (StateBehaviour* b = h.get()) fn(*b);
  };
  // A behaviour named after a machine hears of each state inside it, at any depth.
  auto holds = [](const StateBehaviour& b, const StateInfo& s) {
    return b.state == s.name || (!b.state.empty() && inMachine(s.machine, b.state));
  };

  const StateInfo from = infoOf(current_, stateTime_);
  const StateInfo to = infoOf(target, 0.0f);
  const auto left = machineChain(from.machine);
  const auto entered = machineChain(to.machine);
  std::size_t shared = 0;
  while (shared < left.size() && shared < entered.size() && left[shared] == entered[shared])
    ++shared;

  if (current_ >= 0)
    each([&](StateBehaviour& b) {
      if (holds(b, from)) b.onStateExit(*this, from, 0);
    });
  for (std::size_t k = left.size(); k-- > shared;)
    each([&](StateBehaviour& b) {
      if (b.state == left[k]) b.onStateMachineExit(*this, left[k]);
    });
  // Switched between the two halves, so exit hooks still see the old state as current and enter
  // hooks the new one.
  current_ = target;
  stateTime_ = 0.0f;
  for (std::size_t k = shared; k < entered.size(); ++k)
    each([&](StateBehaviour& b) {
      if (b.state == entered[k]) b.onStateMachineEnter(*this, entered[k]);
    });
  each([&](StateBehaviour& b) {
    if (holds(b, to)) b.onStateEnter(*this, to, 0);
  });
  if (auto* sys = world().findSystem<AnimationSystem>())
    sys->notify([&](AnimationObserver& o) { o.stateEntered(*this, to); });
}

void Animator::update(float seconds) {
  compile();
  bool moved = false;
  if (requested_ >= 0) {
    const int target = requested_;
    // Cleared before moveTo, so a play() made inside a hook is kept for the next update.
    requested_ = -1;
    // Asking for the current state does not restart it; its time just runs on.
    if (target != current_) {
      moveTo(target);
      moved = true;
    }
  } else if (current_ < 0 && graph_.defaultNode >= 0) {
    moveTo(graph_.defaultNode);
    moved = true;
  }

  if (!moved && current_ >= 0) {
    // A negative or non-finite speed holds the state still.
    const float rate = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
    stateTime_ += std::max(0.0f, seconds) * rate;
    const Node& n = graph_.nodes[static_cast<std::size_t>(current_)];
    if (stateTime_ >= n.length) {
      // A next state wins over loop, and the time past the end is dropped. A loop keeps it: length
      // 2 at time 2.25 goes on from 0.25. With neither, time runs on beyond the length.
      if (n.next >= 0) {
        moveTo(n.next);
        moved = true;
      } else if (n.loop && n.length > 0.0f) {
        stateTime_ = std::fmod(stateTime_, n.length);
      }
    }
  }
  if (!moved && current_ >= 0) {
    for (const Edge& e : graph_.edges) {
      // An edge from any state is skipped while its target is current; otherwise a flag left on
      // would enter that state again on each update. An edge with a from may lead back to the same
      // state.
      if (e.from >= 0 ? e.from != current_ : e.to == current_) continue;
      Param& p = graph_.params[static_cast<std::size_t>(e.parameter)];
      if (p.value != e.equals) continue;
      // Used up before the move, so a hook can set it again for a later update.
      if (p.type == AnimatorParameterType::Trigger) p.value = 0;
      moveTo(e.to);
      break;
    }
  }
  if (ikPass) runIKPass();
}

void Animator::runIKPass() {
  // Weights start from 0 in each pass, so a component has to set them every time; goal positions
  // and rotations keep their last values.
  for (Goal& g : goals_) {
    g.positionWeight = 0.0f;
    g.rotationWeight = 0.0f;
  }
  lookAt_.weight = 0.0f;
  // Listed beforehand as weak references, since a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : gameObject().components())
    if (c.get() != this) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onAnimatorIK(0);
}

Animator::Goal* Animator::goalFor(AvatarIKGoal goal) {
  // A negative value wraps to a huge index, so the one comparison below rejects both ends.
  const auto i = static_cast<std::size_t>(static_cast<int>(goal));
  if (i >= goals_.size()) {
    log::warningf("Animator on '{}': IK goal {} does not exist", gameObject().path(),
                  static_cast<int>(goal));
    return nullptr;
  }
  return &goals_[i];
}

// The getters use this one: it does not log, and they fall back to zero or to no rotation.
const Animator::Goal* Animator::goalFor(AvatarIKGoal goal) const {
  const auto i = static_cast<std::size_t>(static_cast<int>(goal));
  return i < goals_.size() ? &goals_[i] : nullptr;
}

void Animator::setIKPosition(AvatarIKGoal goal, const Vec3& position) {
  if (Goal* g = goalFor(goal)) g->position = position;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (Goal* g = goalFor(goal)) g->positionWeight = clampWeight(weight);
}

void Animator::setIKRotation(AvatarIKGoal goal, const Quat& rotation) {
  if (Goal* g = goalFor(goal)) g->rotation = rotation;
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (Goal* g = goalFor(goal)) g->rotationWeight = clampWeight(weight);
}

Vec3 Animator::getIKPosition(AvatarIKGoal goal) const {
  const Goal* g = goalFor(goal);
  return g ? g->position : Vec3(0.0f);
}

float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
  const Goal* g = goalFor(goal);
  return g ? g->positionWeight : 0.0f;
}

Quat Animator::getIKRotation(AvatarIKGoal goal) const {
  const Goal* g = goalFor(goal);
  return g ? g->rotation : math::identity();
}

float Animator::getIKRotationWeight(AvatarIKGoal goal) const {
  const Goal* g = goalFor(goal);
  return g ? g->rotationWeight : 0.0f;
}

// Holds until the next IK pass, which sets it back to 0 before the components are called.
void Animator::setLookAtWeight(float weight) { lookAt_.weight = clampWeight(weight); }

}  // namespace platform

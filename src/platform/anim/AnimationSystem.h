#pragma once
// Moves every enabled clip player and state machine on, once per frame in the animate
// phase (after tweens, before onLateUpdate), with scaled frame time: clip players first,
// then state machines with their IK passes, each in the order they were enabled.

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {

class Animation;
class Animator;
struct StateInfo;

// Hears what starts playing: a clip of a clip player (not one already playing), a state
// a state machine enters.
class AnimationObserver {
 public:
  virtual ~AnimationObserver() = default;
  virtual void clipStarted(const Animation& /*player*/, std::string_view /*clip*/) {}
  virtual void stateEntered(const Animator& /*machine*/, const StateInfo& /*state*/) {}
};

class AnimationSystem final : public System {
 public:
  // Built on first use: the first clip player or state machine enabled makes it.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;

  void attach(Animation& player);
  void detach(Animation& player);
  void attach(Animator& machine);
  void detach(Animator& machine);

  void addObserver(AnimationObserver* observer);
  void removeObserver(AnimationObserver* observer);
  template <class F>
  void notify(F f) {
    if (observers_.empty()) return;
    const std::vector<AnimationObserver*> snapshot = observers_;
    for (AnimationObserver* o : snapshot)
      if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) f(*o);
  }

  void animate(World& world) override;

 private:
  std::vector<AnimationObserver*> observers_;
  std::vector<Ref<Animation>> players_;
  std::vector<Ref<Animator>> machines_;
  bool animating_ = false;
};

}  // namespace platform

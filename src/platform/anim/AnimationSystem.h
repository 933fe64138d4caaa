#pragma once
// Moves every enabled clip player and state machine on, once per frame in the animate
// phase (after tweens, before onLateUpdate), with scaled frame time: clip players first,
// then state machines with their IK passes, each in the order they were enabled.

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {

class Animation;
class Animator;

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

  void animate(World& world) override;

 private:
  std::vector<Ref<Animation>> players_;
  std::vector<Ref<Animator>> machines_;
  bool animating_ = false;
};

}  // namespace platform

#pragma once
// The health of a wild animal. Each hit costs 10; the hit that takes it to 0 or below
// kills it once: the animal stops, plays its death, and either counts toward the level's
// multiple-kill goal (its objective marker goes out) or completes the level.

#include "common/WarnOnce.h"

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <memory>

namespace game {

class CheckHealth : public platform::Behaviour {
 public:
  static constexpr float kHitDamage = 10.0f;

  float health = 0.0f;
  bool isOnce = false;  // the death has been handled
  bool DoMultipleKill = false;
  std::shared_ptr<platform::AudioClip> deathSound;

  void onHealhtCheck();

  static void reflect(platform::Reflector<CheckHealth>& r);

 private:
  void die();
  enum Missing : unsigned { kNoKillGoal, kNoManager };
  WarnOnce once_;
};

}  // namespace game

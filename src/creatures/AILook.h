#pragma once
// Turns its object (a head, a creature) smoothly toward the nearest object carrying one of
// its tags, in the physics step; a target is kept until it is gone, then searched again.
// Of the tags, the last one that any object carries decides.

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace game {

class AILook : public platform::Behaviour {
 public:
  std::vector<std::string> TargetTag{"Face"};
  platform::Ref<platform::GameObject> target;
  float timeAIattack = 0.0f;  // game time at which the target was picked

  void onFixedUpdate() override;

  // `angle` clamped into [min, max] shifted by the whole turn that brings the range
  // nearest the angle: 370 stays 370 for [-40, 40], 200 gives 320.
  static float ClampAngle(float angle, float min, float max);

  // For each tag in order, the nearest of its objects closer than `within`; a later tag
  // that has such an object replaces the earlier pick. nullptr when none qualifies.
  static platform::GameObject* nearestTagged(platform::World& world, const platform::Vec3& from,
                                             const std::vector<std::string>& tags, float within);
  // Turns `self` toward `target` by the fraction (clamped to [0, 1]) of the way.
  static void turnToward(platform::Transform& self, const platform::Vec3& target, float fraction);

  static void reflect(platform::Reflector<AILook>& r);
};

}  // namespace game

#pragma once
// A wild animal roaming the navigation mesh around itself. The rider coming near (a
// collider tagged "Player" entering its trigger) sends an innocent one running to the
// safe point ("SafPoint") until it calms down, and turns a dangerous one on the object
// tagged "Animal" for good; an attack collider touching it costs health (CheckHealth).

#include "common/WarnOnce.h"

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace platform {
class Animation;
class NavMeshAgent;
}  // namespace platform

namespace game {

HG_ENUM(AIState, Petroling, Attacking)
HG_ENUM(AIBehavior, Innocent, CanDamage)
HG_ENUM(SlopeAdjustment, useSlopeAdjustment, DontUse)

class Animal_AI : public platform::Behaviour {
 public:
  static constexpr float kFleeSpeed = 7.0f;
  static constexpr float kRoamSpeed = 3.5f;
  static constexpr float kCalmDownDelay = 5.0f;

  game::AIState AIState = game::AIState::Petroling;
  game::AIBehavior AIBehavior = game::AIBehavior::Innocent;
  platform::Ref<platform::GameObject> Player;      // the object tagged "Animal"
  platform::Ref<platform::GameObject> SafePoint;   // the object tagged "SafPoint"
  bool IsInRadar = false;                          // fleeing
  game::SlopeAdjustment SlopeAdjustment = game::SlopeAdjustment::useSlopeAdjustment;
  platform::Vec3 originOffset{0.0f};
  float maxRayDist = 100.0f;
  float slopeRotChangeSpeed = 10.0f;
  platform::Ref<platform::Animation> Animation;
  std::string Idle = "Idle";
  std::string Walk = "Walk";
  std::string Run = "Run";
  std::string Attack = "Attack";
  platform::Ref<platform::NavMeshAgent> myNavAgent;
  float RangeRadius = 0.0f;

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(platform::Collider& other) override;

  // A random point of the first navigation area near the animal; the world origin when
  // the mesh has none there.
  platform::Vec3 RandomNavmeshLocation(float radius);
  void GetRelax();

  static void reflect(platform::Reflector<Animal_AI>& r);

 private:
  enum Missing : unsigned { kNoAgent, kNoClips, kNoPrey, kNoSafePoint };
  void play(const std::string& clip);
  void setDestination(const platform::Vec3& point);

  WarnOnce once_;
};

}  // namespace game

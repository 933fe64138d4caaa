/*
 * Drives an animal through its navigation agent. onStart gathers the components and tagged objects
 * and picks a first destination; onUpdate then chooses destination and clip from AIState and
 * IsInRadar, which trigger entries change. Agent speed is set on those entries and in GetRelax,
 * not per frame, so it holds until the next such event. On death CheckHealth disables this
 * component, which both onUpdate and onTriggerEnter depend on to leave the body alone.
 */
#include "creatures/Animal_AI.h"

#include "common/GroundTilt.h"
#include "creatures/CheckHealth.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"

#include <fmt/format.h>

namespace game {

using platform::GameObject;
using platform::Vec3;

void Animal_AI::reflect(platform::Reflector<Animal_AI>& r) {
  r.describe("A wild animal roaming the navigation mesh: an innocent one runs for the \"SafPoint\" when the rider comes near, a dangerous one chases the object tagged \"Animal\".")
      .field("AIState", &Animal_AI::AIState)
      .field("AIBehavior", &Animal_AI::AIBehavior)
      .field("Player", &Animal_AI::Player)
      .field("SafePoint", &Animal_AI::SafePoint)
      .field("IsInRadar", &Animal_AI::IsInRadar)
      .field("SlopeAdjustment", &Animal_AI::SlopeAdjustment)
      .field("originOffset", &Animal_AI::originOffset)
      .field("maxRayDist", &Animal_AI::maxRayDist)
      .field("slopeRotChangeSpeed", &Animal_AI::slopeRotChangeSpeed)
      .field("Animation", &Animal_AI::Animation)
      .field("Idle", &Animal_AI::Idle)
      .field("Walk", &Animal_AI::Walk)
      .field("Run", &Animal_AI::Run)
      .field("Attack", &Animal_AI::Attack)
      .field("myNavAgent", &Animal_AI::myNavAgent)
      .field("RangeRadius", &Animal_AI::RangeRadius)
      .op("GetRelax", &Animal_AI::GetRelax)
      .rule("RangeRadius above 0 (warning)", [](const Animal_AI& a, std::vector<platform::RuleFinding>& out) {
        if (a.RangeRadius <= 0.0f)
          out.push_back({"RangeRadius",
                         fmt::format("is {}: the animal finds no roaming point and heads for the world origin",
                                     a.RangeRadius),
                         true});
      });
}

void Animal_AI::onStart() {
  // The agent has to be fetched before the setDestination at the end, which otherwise would find
  // none, report it and leave the animal without a first destination.
  myNavAgent = platform::Ref<platform::NavMeshAgent>(gameObject().getComponent<platform::NavMeshAgent>());
  Animation = platform::Ref<platform::Animation>(gameObject().getComponent<platform::Animation>());
  Player = platform::Ref<GameObject>(world().findWithTag("Animal"));
  SafePoint = platform::Ref<GameObject>(world().findWithTag("SafPoint"));
  setDestination(RandomNavmeshLocation(RangeRadius));
}

Vec3 Animal_AI::RandomNavmeshLocation(float radius) {
  // The draw is around where the animal stands now, not where it started, so its roaming can drift
  // across the mesh. The same radius then bounds the search for a mesh point near the draw.
  const Vec3 around = transform().position() + radius * random().insideUnitSphere();
  const auto& nav = world().system<platform::NavSystem>();
  if (auto hit = nav.samplePosition(around, radius, platform::nav::areaBit(0))) return hit->position;
  return Vec3(0.0f);
}

void Animal_AI::play(const std::string& clip) {
  if (platform::Animation* clips = Animation.get())
    clips->play(clip);
  else
    once_.warn(kNoClips, "Animal_AI on \"{}\": no clip player; the animal moves without its clips", name());
}

void Animal_AI::setDestination(const Vec3& point) {
  if (platform::NavMeshAgent* agent = myNavAgent.get())
    agent->setDestination(point);
  else
    once_.warn(kNoAgent, "Animal_AI on \"{}\": no navigation agent; the animal stands", name());
}

void Animal_AI::onUpdate() {
  // Done before the agent check, so an animal without an agent still tilts to the ground. When
  // groundTilt gives no result the rotation stays as it is.
  if (SlopeAdjustment == game::SlopeAdjustment::useSlopeAdjustment)
    if (auto tilt = groundTilt(world(), transform(), originOffset, maxRayDist)) transform().setRotation(*tilt);

  platform::NavMeshAgent* agent = myNavAgent.get();
  // Shares its reason bit with setDestination, so a missing agent is reported once whichever of
  // the two meets it first.
  if (!agent) return once_.warn(kNoAgent, "Animal_AI on \"{}\": no navigation agent; the animal stands", name());
  if (AIState == game::AIState::Attacking) {
    // The destination is renewed each frame because the prey moves. If the prey is gone, the agent
    // keeps its last destination and the distance test below still runs against that.
    if (GameObject* prey = Player.get())
      agent->setDestination(prey->transform().position());
    else
      once_.warn(kNoPrey, "Animal_AI on \"{}\": no object tagged \"Animal\" to attack", name());
    // Within stopping distance the agent is halted and attacks; the else branch must clear
    // isStopped again, or the animal would run on the spot once the prey moved off.
    if (agent->remainingDistance() <= agent->stoppingDistance) {
      play(Attack);
      agent->isStopped = true;
    } else {
      play(Run);
      agent->isStopped = false;
    }
  } else {
    play(IsInRadar ? Run : Walk);
    // Arrival is what triggers the next roaming point. This holds during a flight too: an animal
    // that arrives while IsInRadar is still set heads for a random point and keeps running.
    if (agent->remainingDistance() <= agent->stoppingDistance) agent->setDestination(RandomNavmeshLocation(RangeRadius));
  }
}

void Animal_AI::onTriggerEnter(platform::Collider& other) {
  // Trigger entries reach disabled behaviours too; a dead animal must not run again.
  if (!enabled()) return;
  const GameObject& o = other.gameObject();
  if (o.compareTag("Player")) {
    // Looked up again on each entry, so an object tagged "Animal" that appeared after onStart can
    // still become the prey.
    Player = platform::Ref<GameObject>(world().findWithTag("Animal"));
    if (AIBehavior == game::AIBehavior::Innocent) {
      if (GameObject* safe = SafePoint.get())
        setDestination(safe->transform().position());
      else
        once_.warn(kNoSafePoint, "Animal_AI on \"{}\": no object tagged \"SafPoint\" to run to", name());
      play(Run);
      if (platform::NavMeshAgent* agent = myNavAgent.get()) agent->speed = kFleeSpeed;
      IsInRadar = true;
      // A flight ends at whichever comes first, this delay or touching the safe point. If the safe
      // point came first and no new flight began, GetRelax finds IsInRadar false and does nothing.
      invoke(kCalmDownDelay, [this] { GetRelax(); });
    } else if (AIBehavior == game::AIBehavior::CanDamage) {
      AIState = game::AIState::Attacking;
    }
  }
  if (o.compareTag("SafPoint")) {
    setDestination(RandomNavmeshLocation(RangeRadius));
    if (platform::NavMeshAgent* agent = myNavAgent.get()) agent->speed = kRoamSpeed;
    IsInRadar = false;
  }
  if (o.compareTag("Attack Collider"))
    if (CheckHealth* health = gameObject().getComponent<CheckHealth>()) health->onHealhtCheck();
}

void Animal_AI::GetRelax() {
  // Only the speed and the flag change: the destination stays, so a calmed animal walks the rest
  // of the way toward the safe point before it roams again.
  if (!IsInRadar) return;
  if (platform::NavMeshAgent* agent = myNavAgent.get()) agent->speed = kRoamSpeed;
  IsInRadar = false;
}

}  // namespace game

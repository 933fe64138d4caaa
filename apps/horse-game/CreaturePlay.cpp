/*
 * Picks a place to ride to and decides when to strike, both from a fresh search of the world on
 * each call, so no state is kept between frames. Distances are measured on the ground plane, which
 * keeps a difference in height from hiding a near target.
 */
#include "horse-game/CreaturePlay.h"

#include "creatures/EnemyHealth.h"
#include "creatures/RiderStrike.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace app {

using platform::GameObject;
using platform::Vec3;

namespace {

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Strikes land a little inside the reach, so the enemy is still in it when the strike
// comes a frame later.
constexpr float kReachShare = 0.9f;

}  // namespace

GameObject* creatureObjective(platform::World& world, const Vec3& from) {
  GameObject* best = nullptr;
  float bestDistance = 1e30f;
  auto consider = [&](GameObject& o) {
    const float d = flatDistance(from, o.transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &o;
    }
  };
  // Enemies are considered first and a later candidate must be strictly nearer, so an enemy wins a
  // tie with a trash patch.
  for (game::EnemyHealth* health : world.findObjectsOfType<game::EnemyHealth>())
    if (!health->isDead) consider(health->gameObject());
  for (GameObject* trash : world.findAllWithTag("Trash"))
    if (const auto* c = trash->getComponent<platform::Collider>(); c && c->isActiveAndEnabled()) consider(*trash);
  return best;
}

void strikeWithinReach(platform::World& world, GameObject& rider) {
  auto* strike = rider.getComponent<game::RiderStrike>();
  if (!strike || !strike->isActiveAndEnabled()) return;
  const Vec3 here = rider.transform().position();
  for (game::EnemyHealth* health : world.findObjectsOfType<game::EnemyHealth>()) {
    if (health->isDead) continue;
    // With a Reach of 2 the strike starts at 1.8 or nearer. The first enemy found in range is
    // enough: one strike per call.
    if (flatDistance(here, health->gameObject().transform().position()) <= strike->Reach * kReachShare) {
      strike->Strike();
      return;
    }
  }
}

}  // namespace app

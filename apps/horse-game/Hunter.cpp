/*
 * Runs a charge and retreat cycle against one animal at a time. The chosen animal is kept in prey_
 * until alive rejects it, so a nearer one does not divert the rider halfway. A drop in the
 * animal's health since the last recorded value counts as a hit and switches the steering from the
 * animal to a retreat point.
 */
#include "horse-game/Hunter.h"

#include "creatures/CheckHealth.h"
#include "creatures/MultipleKill.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <glm/geometric.hpp>

namespace app {

using platform::GameObject;
using platform::Vec3;

namespace {

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }

// Returns the health component as proof that the animal still counts toward the goal, or null,
// also for a null object.
game::CheckHealth* alive(GameObject* o) {
  auto* health = o ? o->getComponent<game::CheckHealth>() : nullptr;
  return health && o->activeInHierarchy() && health->DoMultipleKill && !health->isOnce ? health : nullptr;
}

// The nearest animal of the goal still to kill.
GameObject* nearestPrey(game::MultipleKill& goal, const Vec3& from) {
  GameObject* best = nullptr;
  float bestDistance = 1e30f;
  for (game::CheckHealth* h : goal.gameObject().getComponentsInChildren<game::CheckHealth>()) {
    GameObject& animal = h->gameObject();
    if (!alive(&animal)) continue;
    const float d = flatDistance(from, animal.transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &animal;
    }
  }
  return best;
}

}  // namespace

bool Hunter::update(GameObject& rider, const Steer& steer) {
  game::MultipleKill* goal = game::MultipleKill::instance.get();
  if (!goal || !goal->isActiveAndEnabled() || goal->KillCount <= 0) return false;
  const Vec3 here = rider.transform().position();
  if (!alive(prey_.get())) {
    GameObject* next = nearestPrey(*goal, here);
    if (!next) return false;
    game::CheckHealth* first = alive(next);
    if (!first) return false;
    prey_ = platform::Ref<GameObject>(next);
    // The baseline is this animal's own health; a value left from the previous prey could pass for
    // a hit.
    lastHealth_ = first->health;
    backingOff_ = false;
  }
  GameObject* prey = prey_.get();
  game::CheckHealth* health = alive(prey);
  if (!prey || !health) return false;
  const Vec3 at = prey->transform().position();
  if (health->health < lastHealth_) {
    // A hit: the hoof has to leave the animal's reach before it can land another.
    lastHealth_ = health->health;
    Vec3 away = here - at;
    away.y = 0.0f;
    // A rider standing right over the animal has no direction to normalise, so +x is used.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(1.0f, 0.0f, 0.0f);
    // Fixed at the moment of the hit: with the animal at x = 0 and the rider at x = 1, the retreat
    // point is x = 10, and it counts as reached beyond x = 8.5.
    retreat_ = at + away * kBackOff;
    backingOff_ = true;
    backOffSince_ = rider.world().time().time;
  }
  if (backingOff_ && (flatDistance(here, retreat_) < 1.5f || flatDistance(here, at) > kBackOff ||
                      rider.world().time().time - backOffSince_ > kBackOffTime))
    backingOff_ = false;
  steer(backingOff_ ? retreat_ : at);
  return true;
}

}  // namespace app

/*
 * Compares the chain's current gate with the one remembered from the last call and, when it
 * changes, picks a point straight beyond the gate just left. That point stays in target_ and is
 * handed to steer on each call until the rider gets there or the time runs out. Without a target
 * the call returns false and leaves the steering to the caller.
 */
#include "horse-game/CleanRound.h"

#include "guidance/CheckPoints.h"
#include "monetisation/EquestrainLife.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <glm/geometric.hpp>

namespace app {

using platform::GameObject;
using platform::Vec3;

namespace {

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  // A nearly vertical vector has no heading on the ground: it becomes zero instead of being
  // divided by a tiny length.
  const float length = glm::length(v);
  return length > 1e-4f ? v / length : Vec3(0.0f);
}

}  // namespace

bool CleanRound::update(platform::World& world, GameObject& rider, const Steer& steer) {
  if (!game::EquestrainLife::instance.get()) return false;
  game::CheckPoints* chain = game::CheckPoints::instance.get();
  GameObject* gate = chain ? chain->current() : nullptr;
  // The last gate of a chain stays current: its task ending takes it out of play.
  if (gate && !gate->activeInHierarchy()) gate = nullptr;
  const double now = world.time().time;
  const Vec3 here = rider.transform().position();
  if (gate != gate_.get()) {
    target_.reset();
    lineUpDone_ = false;
    if (GameObject* passed = gate_.get()) {
      // Straight on along the passed gate's axis, in the way it was ridden.
      const Vec3 axis = flat(passed->transform().forward());
      const Vec3 centre = passed->transform().position();
      // Ridden against its forward, the gate gives -1, and the point lies 4 m on the other side of
      // its centre.
      const float side = glm::dot(flat(rider.transform().forward()), axis) >= 0.0f ? 1.0f : -1.0f;
      target_ = centre + axis * (side * kRideOn);
      since_ = now;
    }
    gate_ = platform::Ref<GameObject>(gate);
  }
  if (!target_ && gate && !lineUpDone_) {
    const Vec3 axis = flat(gate->transform().forward());
    const Vec3 centre = gate->transform().position();
    const Vec3 toGate = centre - here;
    const float along = glm::dot(toGate, axis);  // > 0: the rider is behind the gate line
    const Vec3 way = axis * (along >= 0.0f ? 1.0f : -1.0f);
    if (glm::length(flat(toGate)) > kLineUp && glm::dot(flat(toGate), way) < kStraightEnough) {
      target_ = centre - way * kLineUp;
      since_ = now;
    }
    lineUpDone_ = true;
  }
  if (!target_) return false;
  // Height is left out, so a target above or below the rider still counts as reached.
  if (glm::length(Vec3(here.x - target_->x, 0.0f, here.z - target_->z)) < 0.7f || now - since_ > kAtMost) {
    target_.reset();
    return false;
  }
  steer(*target_);
  return true;
}

}  // namespace app

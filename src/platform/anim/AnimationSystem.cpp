/*
 * Keeps the enabled clip players and state machines as weak references and moves them on once per
 * frame. Handlers run during that walk may enable or disable others, so while animating_ is set a
 * detach only clears its slot, and animate removes the empty slots after both walks.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace platform {

namespace {

// An item detached and attached again during a walk gets a new slot at the end, since its old one
// is empty.
template <class T>
void add(std::vector<Ref<T>>& list, T& item) {
  for (auto& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

// Cleared in place while a walk is under way; compacted once it is over.
template <class T>
void remove(std::vector<Ref<T>>& list, T& item, bool walking) {
  for (auto& r : list)
    if (r.get() == &item) r.reset();
  if (!walking) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// Items attached during the walk join next frame; a hook may disable any of them.
template <class T, class F>
void walk(std::vector<Ref<T>>& list, F f) {
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i)
    if (T* item = list[i].get(); item && item->isActiveAndEnabled()) f(*item);
}

}  // namespace

AnimationSystem::AnimationSystem(World& /*world*/) {}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::attach(Animation& player) { add(players_, player); }
void AnimationSystem::detach(Animation& player) { remove(players_, player, animating_); }
void AnimationSystem::attach(Animator& machine) { add(machines_, machine); }
void AnimationSystem::detach(Animator& machine) { remove(machines_, machine, animating_); }

void AnimationSystem::addObserver(AnimationObserver* observer) {
  // Observers are held as plain pointers, so each must be removed before it is destroyed.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void AnimationSystem::removeObserver(AnimationObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void AnimationSystem::animate(World& world) {
  const float dt = world.time().deltaTime;
  animating_ = true;
  walk(players_, [dt](Animation& a) { a.advance(dt); });
  // The list's size is read when this second walk begins, so a machine enabled by a clip's event
  // still moves in this frame.
  walk(machines_, [dt](Animator& m) { m.update(dt); });
  animating_ = false;
  players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
  machines_.erase(std::remove(machines_.begin(), machines_.end(), nullptr), machines_.end());
}

}  // namespace platform

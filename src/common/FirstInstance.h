#pragma once
// One instance of a class for the run of the app: the first one claims the class-wide
// `instance` handle and survives scene loads; a later copy, arriving with a later
// scene, destroys itself.
//
//   void SoundsManager::onCreate() { duplicate_ = !keepFirstInstance(*this, instance); }

#include "platform/core/Component.h"

#include <cstdint>

namespace game {

enum class CopyLeaves : std::uint8_t {
  WithItsObject,  // the copy's whole object goes
  Alone,          // only the copy goes; its object stays in its scene
};

namespace detail {
// Keeps `self`'s root across loads, or destroys a copy; false for a copy.
bool keepOrLeave(platform::Component& self, bool isCopy, CopyLeaves leaves);
}  // namespace detail

// Whether `self` is the instance that stays. A copy is turned away before anything
// could keep it: keeping moves the whole root, and a copy placed under a shared scene
// root would otherwise drag that root's other objects into every later scene.
template <class T>
bool keepFirstInstance(T& self, platform::Ref<T>& instance, CopyLeaves leaves = CopyLeaves::WithItsObject) {
  if (!detail::keepOrLeave(self, instance && instance.get() != &self, leaves)) return false;
  instance = platform::Ref<T>(&self);
  return true;
}

}  // namespace game

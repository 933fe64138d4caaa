#pragma once
// What the delayed activators share: each time their object becomes active they wait
// `Delay` seconds, then switch their targets on or off as their status says.
//
//   void AutoActive::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, TargetObj)); }

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/sequence/Sequence.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace game {

// On for Active, off for DeActive, nothing for any other value content may hold.
template <class Status>
std::optional<bool> switchedOn(Status status) {
  if (status == Status::Active) return true;
  if (status == Status::DeActive) return false;
  return std::nullopt;
}

// An object is set active or inactive, a component enabled or disabled; empty handles
// are skipped.
inline void switchTarget(platform::GameObject& object, bool on) { object.setActive(on); }
template <class T>
void switchTarget(const std::vector<platform::Ref<T>>& targets, bool on) {
  for (const platform::Ref<T>& r : targets) {
    if constexpr (std::is_same_v<T, platform::GameObject>) {
      platform::setActive(r, on);
    } else {
      static_assert(std::is_base_of_v<platform::Component, T>);
      if (T* c = r.get()) c->setEnabled(on);
    }
  }
}

// The status and the targets are read after the wait, so both must be the owner's own
// fields: a sequence ends with its owner, never after it.
template <class Status, class Targets>
platform::Sequence switchAfterDelay(float delay, const Status& status, Targets& targets) {
  co_await platform::wait(delay);
  if (const std::optional<bool> on = switchedOn(status)) switchTarget(targets, *on);
}

}  // namespace game

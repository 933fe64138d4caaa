/*
 * Runs an event in two passes: first the bound targets in order, each resolved to a component at
 * call time, then the listeners added from code. The invoke overloads differ only in the dynamic
 * value they hand to call.
 */
#include "platform/content/Event.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

Arg Arg::ofObject(GameObject* v) {
  Arg a;
  a.kind = ArgKind::Object;
  a.object = Ref<GameObject>(v);
  return a;
}

void Event::invoke() const { call(nullptr); }

void Event::invoke(bool value) const {
  const Arg a = Arg::ofBool(value);
  call(&a);
}

void Event::invoke(float value) const {
  const Arg a = Arg::ofFloat(value);
  call(&a);
}

void Event::call(const Arg* dynamicValue) const {
  // Copies: a handler may rebind this very event (a panel rebuilding its buttons).
  const std::vector<EventTarget> bound = targets;
  for (const EventTarget& t : bound) {
    GameObject* o = t.object.get();
    if (!o || !t.type || !t.op) {
      log::warning("Event target is gone; call skipped");
      continue;
    }
    Component* target = nullptr;
    // The first component that is an instance of the bound type takes the call; later matches on
    // the same object are not reached.
    for (auto& c : o->components())
      if (t.type->isInstance(c.get())) {
        target = c.get();
        break;
      }
    if (!target) {
      log::warningf("Event target '{}' has no {}; call skipped", o->path(), t.type->name);
      continue;
    }
    if (t.dynamic && dynamicValue)
      t.op->call(*target, *dynamicValue);
    else
      t.op->call(*target, t.arg);
  }
  // Copied only after the targets have run, so a listener added by a target's operation still runs
  // in this round, while one added by a listener waits for the next.
  const auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn();
}

int Event::addListener(std::function<void()> fn) {
  const int id = nextId_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void Event::removeListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace platform

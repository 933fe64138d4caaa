/*
 * Turns queued driver commands into the key, axis and pointer state that stays readable until the
 * next input phase, then reports the pointer to the UI or to scene objects. input() clears the
 * per-frame state, lets go of keys tapped in the phase before and applies commands until one has
 * to wait. Pointer transitions are collected on the way and dispatched last, so handlers already
 * see the finished snapshot. A press settles one owner, the UI or a scene object, and the drags
 * and the release that follow go to that owner.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/PointerHandler.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr std::array<std::string_view, 16> kNamedKeys = {
    "Space",     "Escape",     "Return",      "Tab",          "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",   "RightAlt",
    "UpArrow",   "DownArrow",  "LeftArrow",   "RightArrow"};

bool isSingle(std::string_view key, char lo, char hi) {
  // The size test comes first so that key[0] is not read from an empty name.
  return key.size() == 1 && key[0] >= lo && key[0] <= hi;
}

bool has(const std::vector<std::string>& set, std::string_view key) {
  return std::find(set.begin(), set.end(), key) != set.end();
}

}  // namespace

bool InputSystem::isKnownKey(std::string_view key) {
  if (isSingle(key, 'A', 'Z') || isSingle(key, '0', '9')) return true;
  if (key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') return true;
  if (key == "F10" || key == "F11" || key == "F12") return true;
  return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

InputSystem::InputSystem(World& /*world*/) {}

void InputSystem::checkName(std::string_view key) const {
  // Names already logged are kept in warned_, which is mutable because the const queries come
  // through here too.
  if (isKnownKey(key) || has(warned_, key)) return;
  warned_.emplace_back(key);
  log::warningf("Input: unknown key name '{}'", key);
}

bool InputSystem::keyHeld(std::string_view key) const {
  checkName(key);
  return has(held_, key);
}

bool InputSystem::keyPressed(std::string_view key) const {
  checkName(key);
  return has(down_, key);
}

bool InputSystem::keyReleased(std::string_view key) const {
  checkName(key);
  return has(up_, key);
}

float InputSystem::axis(std::string_view name) const {
  const auto it = axes_.find(name);
  const float direct = it != axes_.end() ? it->second : 0.0f;
  // Two keys for the same direction count once: D with RightArrow gives 1, and D with A gives 0.
  // With A held and 0.25 set directly, the axis reads -0.75.
  const auto pair = [this](const char* plus1, const char* plus2, const char* minus1,
                           const char* minus2) {
    const float plus = has(held_, plus1) || has(held_, plus2) ? 1.0f : 0.0f;
    const float minus = has(held_, minus1) || has(held_, minus2) ? 1.0f : 0.0f;
    return plus - minus;
  };
  if (name == "Horizontal")
    return math::clamp(pair("D", "RightArrow", "A", "LeftArrow") + direct, -1.0f, 1.0f);
  if (name == "Vertical")
    return math::clamp(pair("W", "UpArrow", "S", "DownArrow") + direct, -1.0f, 1.0f);
  if (name == "Mouse X") return delta_.x * pointerAxisScale_ + direct;
  if (name == "Mouse Y") return delta_.y * pointerAxisScale_ + direct;
  return direct;
}

const Touch* InputSystem::touch(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= touches_.size()) return nullptr;
  return &touches_[static_cast<std::size_t>(index)];
}

// Records a transition only when the state really changes, so held_ has no duplicates. Only going
// down enters changedNow_; a release followed by a press can therefore share a phase, leaving the
// key held and listed in both up_ and down_.
void InputSystem::setKey(const std::string& key, bool down) {
  if (down) {
    if (has(held_, key)) return;
    held_.push_back(key);
    down_.push_back(key);
    changedNow_.push_back(key);
  } else {
    const auto it = std::find(held_.begin(), held_.end(), key);
    if (it == held_.end()) return;
    held_.erase(it);
    up_.push_back(key);
  }
}

bool InputSystem::apply(const InputDriver::Command& c) {
  using Kind = InputDriver::Kind;
  switch (c.kind) {
    case Kind::Press:
    case Kind::Hold:
    case Kind::Release:
      checkName(c.name);
      // press("A") then release("A") in one phase: the key goes down now, and the release stays
      // queued until changedNow_ is cleared in the next phase.
      if (has(changedNow_, c.name)) return false;
      if (c.kind == Kind::Release) {
        setKey(c.name, false);
      } else if (!has(held_, c.name)) {
        setKey(c.name, true);
        // Reached only when this press took the key down, so a press on a key under hold() does
        // not schedule its release.
        if (c.kind == Kind::Press) releaseNext_.push_back(c.name);
      }
      return true;
    case Kind::Axis:
      if (!std::isfinite(c.value)) {
        log::warningf("Input: axis '{}' set to a value that is not finite; ignored", c.name);
        // Returning true consumes the bad command; false would leave it at the front and block the
        // queue for good. The axis keeps its earlier value.
        return true;
      }
      axes_[c.name] = c.value;
      return true;
    case Kind::Down:
      if (pointerDownNow_) return false;
      if (pointerHeld_) return true;  // already down
      // The jump to the press point is not added to delta_, so it does not count as movement.
      pointer_ = c.point;
      pointerHeld_ = pointerPressed_ = pointerDownNow_ = true;
      return true;
    case Kind::Move:
      delta_ += c.point - pointer_;
      pointer_ = c.point;
      return true;
    case Kind::Up:
    case Kind::MoveUp:
      // Tested before the MoveUp part, so a release that has to wait leaves the position and delta
      // untouched until it is really applied.
      if (pointerDownNow_) return false;
      if (c.kind == Kind::MoveUp) {
        delta_ += c.point - pointer_;
        pointer_ = c.point;
      }
      if (!pointerHeld_) return true;
      pointerHeld_ = false;
      pointerReleased_ = true;
      return true;
  }
  return true;
}

void InputSystem::input(World& world) {
  down_.clear();
  up_.clear();
  changedNow_.clear();
  delta_ = Vec2(0.0f);
  pointerPressed_ = pointerReleased_ = pointerDownNow_ = false;

  const std::vector<std::string> letGo = std::move(releaseNext_);
  // A moved-from vector has unspecified contents, and apply() adds to this one below, so it is
  // emptied explicitly.
  releaseNext_.clear();
  // Done before the queue is read, so a second press of the same key, held back from the last
  // phase, finds it up and can take it down again.
  for (const std::string& key : letGo) setKey(key, false);

  // The pointer's transitions in the order they came, for the handlers.
  std::vector<std::pair<Edge, Vec2>> edges;
  auto& queue = driver_.queue_;
  while (!queue.empty()) {
    // One command changes pointerHeld_ at most once, so comparing before and after finds each
    // transition. pointer_ is already updated by then and gives the point of that transition.
    const bool wasHeld = pointerHeld_;
    // The refused command is not popped, so it and all behind it keep their order for the next
    // phase.
    if (!apply(queue.front())) break;
    if (!wasHeld && pointerHeld_) edges.emplace_back(Edge::Down, pointer_);
    if (wasHeld && !pointerHeld_) edges.emplace_back(Edge::Up, pointer_);
    queue.pop_front();
  }

  touches_.clear();
  if (pointerHeld_ || pointerReleased_) {
    Touch t;
    t.position = pointer_;
    t.deltaPosition = delta_;
    // Both flags are set when a release is followed by a new press in the same phase; the touch
    // then reports Began.
    if (pointerPressed_)
      t.phase = TouchPhase::Began;
    else if (pointerReleased_)
      t.phase = TouchPhase::Ended;
    else
      t.phase = delta_ != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(t);
  }

  dispatchPointer(world, edges);
}

void InputSystem::dispatchPointer(World& world,
                                  const std::vector<std::pair<Edge, Vec2>>& edges) {
  for (const auto& [edge, point] : edges) {
    if (edge == Edge::Down) {
      uiHolds_ = false;
      pointerTarget_.reset();
      if (uiTakesPointer_ && world.system<UiSystem>().pointerDown(point)) {
        uiHolds_ = true;
        continue;
      }
      GameObject* hit = picker_ ? picker_(point) : nullptr;
      if (!hit || !hit->activeInHierarchy()) continue;
      pointerTarget_ = Ref<GameObject>(hit);
      send(*hit, Call::Down);
    } else {
      if (uiHolds_) {
        uiHolds_ = false;
        world.system<UiSystem>().pointerUp(point);
        continue;
      }
      GameObject* target = pointerTarget_.get();
      // Cleared before the handlers run, so pointerTarget() is already nullptr inside onPointerUp.
      pointerTarget_.reset();
      if (!target) continue;
      const Ref<GameObject> keep(target);
      send(*target, Call::Up);
      // The up handlers may have destroyed or moved things; ask again afresh.
      GameObject* over = picker_ ? picker_(point) : nullptr;
      // The null test matters: an empty pick would otherwise equal a reference that has become
      // null, and send() would dereference it.
      if (over && over == keep.get()) send(*over, Call::Click);
    }
  }
  // A phase with a press or release sends no drag, so drags start in the phase after the press.
  if (!edges.empty() || !pointerHeld_) return;
  if (uiHolds_) {
    world.system<UiSystem>().pointerDrag(pointer_);
  } else if (GameObject* target = pointerTarget_.get()) {
    send(*target, Call::Drag);
  }
}

void InputSystem::send(GameObject& object, Call call) {
  // Handlers may add, remove or disable components (their own included) as they run.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object.components())
    if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.get();
    // Checked right before each call, since a handler that ran earlier in this loop may have
    // disabled or destroyed this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (!h) continue;
    switch (call) {
      case Call::Down: h->onPointerDown(); break;
      case Call::Drag: h->onPointerDrag(); break;
      case Call::Up: h->onPointerUp(); break;
      case Call::Click: h->onPointerClick(); break;
    }
  }
}

}  // namespace platform

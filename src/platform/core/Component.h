#pragma once
// A component lives on a scene object. Game behaviours derive from Behaviour and
// override the hooks they need; the world calls only the per-frame hooks a class
// actually overrides.

#include "platform/core/Object.h"
#include "platform/sequence/Scheduler.h"
#include "platform/sequence/Sequence.h"
#include "platform/sequence/SequenceOwner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace platform {

class GameObject;
class Transform;
class World;
class Prefs;
class Random;
class Collider;
class NewComponent;
struct Contact;

enum HookBit : std::uint8_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

enum class RunList : std::uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };
inline constexpr int kRunListCount = 3;

class Component : public Object, public SequenceOwner {
 public:
  Component() = default;
  ~Component() override;

  // Components keep their anchors in a side table (flagged on the component): few are
  // ever pointed at by a handle, and the pointer would cost every one of them 8 bytes.
  Anchor* anchor() const final;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;  // the object's name

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle and event hooks. onCreate runs once when the object is first active in
  // the hierarchy; onEnable every time the component becomes enabled there; onStart
  // once before the first update; onSceneLoaded only on objects that survived a load.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onSceneLoaded() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onContactBegin(const Contact& /*contact*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onAnimatorIK(int /*layer*/) {}

  // Timed sequences die when the object becomes inactive in the hierarchy or is
  // destroyed; disabling the component does not stop them.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();

  // Deferred and repeating calls count scaled time, survive disabling and
  // deactivation, and die with the component or on cancel.
  InvokeId invoke(float delay, std::function<void()> fn);
  InvokeId invokeRepeating(float delay, float rate, std::function<void()> fn);
  void cancelInvoke(InvokeId id);
  void cancelInvokes();
  bool isInvoking() const;

  // Shorthands for game code.
  float deltaTime() const;
  float time() const;
  // The world's preferences store; defined beside its service (prefs/PrefsService.cpp),
  // as the core knows no store.
  Prefs& prefs() const;
  Random& random() const;

  std::uint8_t hooks() const { return hooks_; }
  bool started() const { return started_; }
  bool created() const { return created_; }

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend NewComponent makeComponent();

  // While queued to start, a component is in no run list (it runs only once started),
  // so the first run index holds its place in the start queue, as -2 - place: every
  // run-list test still reads it as "not running".
  static constexpr std::size_t kNoStartSlot = ~std::size_t{0};
  void setStartSlot(std::size_t at) {
    runIndex_[0] = at == kNoStartSlot ? -1 : -2 - static_cast<std::int32_t>(at);
  }
  std::size_t startSlot() const {
    return runIndex_[0] <= -2 ? static_cast<std::size_t>(-2 - runIndex_[0]) : kNoStartSlot;
  }

  // In this order the members pack behind the sequence owner's flags in 32 bytes, so a
  // subclass's first int still fits the 40-byte slot.
  mutable bool anchored_ : 1 = false;  // its anchor is in the side table
  bool enabled_ : 1 = true;
  bool created_ : 1 = false;
  bool enableNotified_ : 1 = false;  // onEnable delivered and not yet undone by onDisable
  bool started_ : 1 = false;
  bool startQueued_ : 1 = false;
  bool destroyRequested_ : 1 = false;
  std::uint8_t hooks_ = 0;
  std::int32_t runIndex_[kRunListCount] = {-1, -1, -1};
  GameObject* object_ = nullptr;
};

// Game scripts derive from this; engine components may derive from Component directly.
class Behaviour : public Component {};

template <class T>
constexpr std::uint8_t hookMaskOf() {
  std::uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>)
    m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
    m |= kHookLateUpdate;
  return m;
}

// Whether a component of c's class can be a T. A failing cast walks the class's bases
// comparing type names, and a search of the scene fails on nearly every component it
// meets, so each class's answer is kept the first time it is worked out.
template <class T>
bool componentMayBe(const Component& c) {
  static thread_local std::unordered_map<const std::type_info*, bool> answers;
  const std::type_info* type = &typeid(c);
  auto it = answers.find(type);
  if (it == answers.end()) it = answers.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
  return it->second;
}

// A component made with its hook mask (the per-frame hooks its class overrides), not
// yet on an object. Only makeComponent<T>() makes one, and GameObject::addComponent
// takes nothing else: a component built any other way would never be called for
// onUpdate, onFixedUpdate or onLateUpdate.
class NewComponent {
 public:
  NewComponent() = default;
  Component* get() const { return component_.get(); }
  explicit operator bool() const { return component_ != nullptr; }

 private:
  friend class GameObject;
  template <class T>
  friend NewComponent makeComponent();
  explicit NewComponent(std::unique_ptr<Component> c) : component_(std::move(c)) {}
  std::unique_ptr<Component> component_;
};

// Creates a component with its hook mask; the one way components come to be.
template <class T>
NewComponent makeComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>();
  c->hooks_ = hookMaskOf<T>();
  return NewComponent(std::move(c));
}

}  // namespace platform

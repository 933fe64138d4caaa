#pragma once
// Weak handles. Every stored reference to an object or component is a Ref<T>: it
// reads as empty once the target is destroyed (or its scene unloaded). Class-wide
// `instance` fields are such handles too, so they may outlive every world.

#include "platform/core/Pool.h"

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace platform {

class Object;

// Shared between an object and the handles that point at it. The object clears
// `target` when it dies; the anchor itself lives until the last handle lets go.
struct Anchor {
  HG_POOLED
  Object* target = nullptr;
  std::uint32_t handles = 0;
  bool objectAlive = true;

  void retain() { ++handles; }
  void release() {
    if (--handles == 0 && !objectAlive) delete this;
  }
  // The object is going: handles read empty from now on, and the anchor goes with the
  // last of them.
  void objectGone() noexcept {
    target = nullptr;
    objectAlive = false;
    if (handles == 0) delete this;
  }
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target);         // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  Ref(const Ref& other) : anchor_(other.anchor_) {
    if (anchor_) anchor_->retain();
  }
  Ref(Ref&& other) noexcept : anchor_(other.anchor_) { other.anchor_ = nullptr; }
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      if (other.anchor_) other.anchor_->retain();
      reset();
      anchor_ = other.anchor_;
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      reset();
      anchor_ = other.anchor_;
      other.anchor_ = nullptr;
    }
    return *this;
  }
  ~Ref() { reset(); }

  void reset() {
    if (anchor_) anchor_->release();
    anchor_ = nullptr;
  }

  T* get() const;
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  Anchor* anchor_ = nullptr;
};

}  // namespace platform


namespace platform {

// Base of everything a handle can point at: scene objects and components. Each kind
// keeps its own way to its anchor (see GameObject and Component).
class Object {
 public:
  HG_POOLED
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Made by the first handle: most objects are never pointed at by one.
  virtual Anchor* anchor() const = 0;
};

template <class T>
Ref<T>::Ref(T* target) {
  if (target) {
    anchor_ = target->anchor();
    anchor_->retain();
  }
}

template <class T>
T* Ref<T>::get() const {
  if (!anchor_ || !anchor_->target) return nullptr;
  return static_cast<T*>(anchor_->target);
}

}  // namespace platform

#pragma once
// Tweens: values driven toward an end value over scaled time, once per frame. The
// start value is captured at the first update; the start action runs then, the
// completion action after the final value is applied. Killing runs no action.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/base/SlotMap.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

class GameObject;
class Transform;
class TweenSystem;

enum class LoopType : std::uint8_t { Restart, Yoyo };

// Applies an eased fraction to the target; captures the start value when asked.
class TweenTrack {
 public:
  HG_POOLED
  virtual ~TweenTrack() = default;
  virtual void capture() = 0;
  virtual void apply(float eased) = 0;
  // Move-constructs this track at `place` (storage of a TrackBox) and returns it there.
  virtual TweenTrack* moveTo(void* place) = 0;
};

// A track held in the tween's own slot when it fits, so the per-frame pass reads the
// slots in order instead of chasing tracks over the heap; larger tracks go to the heap.
class TrackBox {
 public:
  static constexpr std::size_t kInline = 64;
  TrackBox() = default;
  TrackBox(const TrackBox&) = delete;
  TrackBox& operator=(const TrackBox&) = delete;
  TrackBox(TrackBox&& other) noexcept { take(other); }
  TrackBox& operator=(TrackBox&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  ~TrackBox() { reset(); }

  template <class Track, class... Args>
  void emplace(Args&&... args) {
    reset();
    if constexpr (sizeof(Track) <= kInline && alignof(Track) <= kAlign) {
      track_ = ::new (static_cast<void*>(storage_)) Track(std::forward<Args>(args)...);
      inline_ = true;
    } else {
      track_ = new Track(std::forward<Args>(args)...);
      inline_ = false;
    }
  }
  TweenTrack* get() const { return track_; }
  TweenTrack* operator->() const { return track_; }
  void reset() {
    TweenTrack* t = track_;
    if (!t) return;
    track_ = nullptr;
    if (inline_)
      t->~TweenTrack();
    else
      delete t;
  }

 private:
  static constexpr std::size_t kAlign = 16;
  void take(TrackBox& other) {
    if (!other.track_) return;
    if (other.inline_) {
      track_ = other.track_->moveTo(storage_);
      inline_ = true;
      other.reset();
    } else {
      track_ = other.track_;
      inline_ = false;
      other.track_ = nullptr;
    }
  }
  alignas(kAlign) unsigned char storage_[kInline];
  TweenTrack* track_ = nullptr;
  bool inline_ = false;
};

template <class V>
V tweenLerp(const V& a, const V& b, float t) {
  return a + (b - a) * t;
}
template <>
inline Quat tweenLerp<Quat>(const Quat& a, const Quat& b, float t) {
  return math::slerp(a, b, t);
}
template <>
inline Color tweenLerp<Color>(const Color& a, const Color& b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t};
}

template <class V, class Get, class Set>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(Get get, Set set, V end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void capture() override { start_ = get_(); }
  void apply(float eased) override { set_(tweenLerp(start_, end_, eased)); }
  TweenTrack* moveTo(void* place) override { return ::new (place) ValueTrack(std::move(*this)); }

 private:
  Get get_;
  Set set_;
  V start_{};
  V end_;
};

// A handle to a tween; every call on a finished or killed tween does nothing.
class Tween {
 public:
  Tween() = default;
  Tween& setEase(Ease ease);
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& setDelay(float seconds);
  Tween& onStart(std::function<void()> fn);
  Tween& onComplete(std::function<void()> fn);
  void kill();
  bool isActive() const;

 private:
  friend class TweenSystem;
  Tween(TweenSystem* s, std::uint32_t slot, std::uint32_t gen) : system_(s), slot_(slot), gen_(gen) {}
  TweenSystem* system_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

class TweenSystem final : public System {
 public:
  // Built on first use: a world runs the tweens made on it, and none before the first.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // A tween on any value reached through a getter and a setter. `target` is what the
  // tween belongs to: it dies with it, and kill(target) stops it.
  template <class V, class Get, class Set>
  Tween to(Object* target, Get get, Set set, V end, float duration) {
    Slot* s = nullptr;
    Tween t = add(target, duration, s);
    if (s) s->track.template emplace<ValueTrack<V, Get, Set>>(std::move(get), std::move(set), end);
    return t;
  }

  Tween move(GameObject& object, const Vec3& end, float duration);
  Tween moveLocal(GameObject& object, const Vec3& end, float duration);
  Tween scale(GameObject& object, const Vec3& end, float duration);
  Tween rotate(GameObject& object, const Quat& end, float duration);  // the shortest way
  Tween rotateLocal(GameObject& object, const Quat& end, float duration);

  // Stops every tween that belongs to target; values stay where they are.
  int kill(const Object* target);
  std::size_t activeCount() const { return slots_.size(); }

  void update();  // once per frame, after sequences and due calls
  void afterSequences(World&) override { update(); }

 private:
  friend class Tween;
  struct Slot {
    TrackBox track;
    Ref<Object> target;
    const Object* targetKey = nullptr;
    double startTime = 0.0;  // game time at creation; elapsed is measured from it
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    int loopsDone = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool started = false;
  };

  // A new slot with no track yet (null when target is); the caller puts the track in.
  Tween add(Object* target, float duration, Slot*& slot);
  Slot* get(std::uint32_t slot, std::uint32_t gen);
  void release(std::uint32_t slot);
  bool advance(SlotId id, Slot& s);  // false when the tween has ended
  bool advanceStarted(std::uint32_t slot, Slot& s, double sinceStart);

  struct Actions {
    std::function<void()> onStart;
    std::function<void()> onComplete;
  };

  World& world_;
  SlotMap<Slot> slots_;
  std::vector<Actions> actions_;  // by slot, apart: the per-frame pass never reads them
  std::size_t releasedSinceCompaction_ = 0;
  std::vector<SlotMap<Slot>::Pin> order_;  // creation order
};

}  // namespace platform

/*
 * Runs tweens from slots reused under new generations, so a handle to an ended tween finds
 * nothing. Creation fills a slot and appends its pin to a list kept in creation order; update
 * walks that list, and each tween works out its progress from the time since it was created, then
 * applies an eased fraction through its track. Callbacks may create or kill tweens in the middle
 * of a pass, so releasing frees the slot at once but leaves the pin, which is swept out after the
 * pass.
 */
#include "platform/tween/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace platform {

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

Tween TweenSystem::add(Object* target, float duration, Slot*& out) {
  out = nullptr;
  if (!target) return {};
  const SlotId id = slots_.insert();
  const std::uint32_t slot = id.slot;
  // Actions are indexed by slot number, so the vector must reach the new slot: slot 5 with 3
  // entries grows it to 6.
  if (slot >= actions_.size()) actions_.resize(slot + 1);
  Slot& s = slots_[slot];
  out = &s;
  s.track.reset();
  // The Ref tells advance when the target is gone; the plain pointer beside it is only compared,
  // in kill.
  s.target = Ref<Object>(target);
  s.targetKey = target;
  actions_[slot] = Actions{};
  s.startTime = world_.time().time;
  s.duration = std::max(0.0f, duration);
  s.delay = 0.0f;
  s.loops = 1;
  s.loopsDone = 0;
  s.ease = Ease::OutQuad;
  s.loopType = LoopType::Restart;
  s.started = false;
  order_.push_back(slots_.pin(id));
  return Tween(this, slot, id.generation);
}

TweenSystem::Slot* TweenSystem::get(std::uint32_t slot, std::uint32_t gen) {
  return slots_.find(SlotId{slot, gen});
}

void TweenSystem::release(std::uint32_t slot) {
  if (!slots_.isLive(slot)) return;
  actions_[slot] = Actions{};
  slots_.erase(slot);
  ++releasedSinceCompaction_;
}

bool TweenSystem::advance(SlotId id, Slot& s) {
  const std::uint32_t slot = id.slot;
  // Checked before the delay, so a tween whose target has gone ends without running its completion
  // action, even while still waiting.
  if (!s.target.get()) {
    release(slot);
    return false;
  }
  // Absolute times, not summed frame steps: a 1 s tween ends in the frame that
  // reaches 1 s, without float drift.
  const double sinceStart = world_.time().time - s.startTime - static_cast<double>(s.delay);
  // Still in the delay: the start value is not captured yet, so it will include whatever moves the
  // target meanwhile.
  if (sinceStart < 0.0) return true;
  if (!s.started) {
    s.started = true;
    s.track->capture();
    if (actions_[slot].onStart) {
      // Runs a copy, because the action may kill this tween or add others, which clears or
      // reallocates the stored one.
      auto fn = actions_[slot].onStart;
      fn();
      // The action may have ended this tween or its target.
      if (!slots_.contains(id) || !s.target.get()) return false;
    }
  }
  return advanceStarted(slot, s, sinceStart);
}

bool TweenSystem::advanceStarted(std::uint32_t slot, Slot& s, double sinceStart) {
  const double duration = static_cast<double>(s.duration);
  bool finished = duration <= 0.0;
  double local = 0.0;
  if (!finished) {
    // The small addition counts a quotient just under a whole number as that number. With duration
    // 0.5 and 1.25 s elapsed, 2 loops are done and local is 0.25, so frac is 0.5.
    const auto loopsDone = static_cast<long long>(std::floor(sinceStart / duration + 1e-9));
    s.loopsDone = static_cast<int>(std::min<long long>(loopsDone, 1 << 30));
    finished = s.loops >= 0 && s.loopsDone >= s.loops;
    local = sinceStart - static_cast<double>(s.loopsDone) * duration;
    // Rounding up above can leave local slightly negative.
    if (local < 0.0) local = 0.0;
  } else {
    // A zero duration finishes on its first update, even with endless loops.
    s.loopsDone = 1;
  }
  if (finished) {
    if (s.loops >= 0) s.loopsDone = std::max(1, s.loops);
    // A yoyo of 2 loops ends back at the start value, one of 3 at the end value. The final
    // fraction skips the ease.
    const bool endsAtStart = s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 0;
    s.track->apply(endsAtStart ? 0.0f : 1.0f);
    // Taken out before release clears it, and called after, so the tween is already inactive when
    // its completion action runs.
    std::function<void()> done = std::move(actions_[slot].onComplete);
    release(slot);
    if (done) done();
    return false;
  }
  const auto frac = static_cast<float>(local / duration);
  const bool backward = s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1;
  s.track->apply(evaluate(s.ease, backward ? 1.0f - frac : frac));
  return true;
}

void TweenSystem::update() {
  // Tweens created by callbacks during this pass get their first update in it too.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    // Copied, and walked by index, since a callback that adds a tween can reallocate the list.
    const auto pin = order_[i];
    if (Slot* s = SlotMap<Slot>::find(pin)) advance(pin.id(), *s);
  }
  if (releasedSinceCompaction_ == 0) return;
  releasedSinceCompaction_ = 0;
  std::erase_if(order_, [](const SlotMap<Slot>::Pin& p) { return !SlotMap<Slot>::contains(p); });
}

int TweenSystem::kill(const Object* target) {
  if (!target) return 0;
  int n = 0;
  for (const auto& pin : order_) {
    Slot* s = SlotMap<Slot>::find(pin);
    // Matches by address and leaves the pins in place, so calling this from a callback does not
    // shift the running pass.
    if (s && s->targetKey == target) {
      release(pin.id().slot);
      ++n;
    }
  }
  return n;
}

Tween TweenSystem::move(GameObject& object, const Vec3& end, float duration) {
  // The captured transform is used only after advance has found the object, the tween's target,
  // still there.
  Transform* t = &object.transform();
  return to<Vec3>(&object, [t] { return t->position(); }, [t](const Vec3& v) { t->setPosition(v); },
                  end, duration);
}

Tween TweenSystem::moveLocal(GameObject& object, const Vec3& end, float duration) {
  Transform* t = &object.transform();
  return to<Vec3>(&object, [t] { return t->localPosition(); },
                  [t](const Vec3& v) { t->setLocalPosition(v); }, end, duration);
}

Tween TweenSystem::scale(GameObject& object, const Vec3& end, float duration) {
  Transform* t = &object.transform();
  return to<Vec3>(&object, [t] { return t->localScale(); }, [t](const Vec3& v) { t->setLocalScale(v); },
                  end, duration);
}

Tween TweenSystem::rotate(GameObject& object, const Quat& end, float duration) {
  Transform* t = &object.transform();
  return to<Quat>(&object, [t] { return t->rotation(); }, [t](const Quat& q) { t->setRotation(q); },
                  end, duration);
}

Tween TweenSystem::rotateLocal(GameObject& object, const Quat& end, float duration) {
  Transform* t = &object.transform();
  return to<Quat>(&object, [t] { return t->localRotation(); },
                  [t](const Quat& q) { t->setLocalRotation(q); }, end, duration);
}

Tween& Tween::setEase(Ease ease) {
  if (auto* s = system_ ? system_->get(slot_, gen_) : nullptr) s->ease = ease;
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  if (auto* s = system_ ? system_->get(slot_, gen_) : nullptr) {
    // Any negative count becomes -1, endless; 0 becomes 1.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (auto* s = system_ ? system_->get(slot_, gen_) : nullptr) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
  // The generation check matters here: the slot number alone could now belong to a newer tween.
  if (system_ && system_->get(slot_, gen_)) system_->actions_[slot_].onStart = std::move(fn);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (system_ && system_->get(slot_, gen_)) system_->actions_[slot_].onComplete = std::move(fn);
  return *this;
}

void Tween::kill() {
  if (system_ && system_->get(slot_, gen_)) system_->release(slot_);
}

bool Tween::isActive() const { return system_ && system_->get(slot_, gen_) != nullptr; }

}  // namespace platform

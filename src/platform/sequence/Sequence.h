#pragma once
// Timed sequences: C++20 coroutines owned by a component. The code up to the first
// wait runs inside the start call; waits resume in a later frame, never the same one.
//
//   Sequence Component::Blink() { for (;;) { flip(); co_await wait(0.5f); } }
//   startSequence(Blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace platform {

class Scheduler;

class Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

// Identifies a started sequence; stale once it ends or is dropped.
struct SequenceId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
};

namespace detail {
void suspendScaled(Sequence::Handle h, double seconds);
void suspendRealtime(Sequence::Handle h, double seconds);
void suspendFrame(Sequence::Handle h);
void suspendFixedStep(Sequence::Handle h);
void suspendUntil(Sequence::Handle h, std::function<bool()> condition);
}  // namespace detail

struct WaitScaled {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::suspendScaled(h, seconds); }
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::suspendRealtime(h, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::suspendFrame(h); }
  void await_resume() const noexcept {}
};

struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::suspendFixedStep(h); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  // Checked once per frame in the resumption phase, starting with the next frame.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { detail::suspendUntil(h, std::move(condition)); }
  void await_resume() const noexcept {}
};

// Scaled seconds: a time scale of 0 holds the wait.
inline WaitScaled wait(float seconds) { return WaitScaled{static_cast<double>(seconds)}; }
inline WaitRealtime waitRealtime(float seconds) { return WaitRealtime{static_cast<double>(seconds)}; }
inline NextFrame nextFrame() { return {}; }
inline NextFixedStep nextFixedStep() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return WaitUntil{std::move(condition)}; }

}  // namespace platform

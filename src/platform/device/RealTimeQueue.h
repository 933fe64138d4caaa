#pragma once
// Actions due at a real (unscaled) time, run from a system's realtime phase on the main
// thread, in order of due time and then of scheduling. An action scheduled while the
// queue runs waits for the next run even when it is already due, so "deliver now" always
// means "in the next realtime tick", never inside the caller.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class RealTimeQueue {
 public:
  using Action = std::function<void()>;

  void schedule(double due, Action action);
  void run(double now);
  std::size_t pending() const { return items_.size(); }
  void clear() { items_.clear(); }

 private:
  struct Item {
    double due;
    std::uint64_t seq;
    Action action;
  };
  std::vector<Item> items_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace platform

#pragma once
// Work handed to the main thread from any thread (an analytics worker, an advert
// callback). post() is thread-safe; runPending() runs on the main thread what was
// posted before it started, in order; work posted meanwhile waits for the next run.

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn);
  void runPending();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform

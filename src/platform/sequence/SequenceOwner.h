#pragma once
// What a scheduler keeps on each owner of sequences and deferred calls: whether it
// holds any. Deactivation and destruction drop an owner's sequences and calls for
// every component they reach; with these flags that costs nothing for the many owners
// that hold none, and the scheduler needs to know nothing else of its owners.

namespace platform {

class SequenceOwner {
 public:
  SequenceOwner(const SequenceOwner&) = delete;
  SequenceOwner& operator=(const SequenceOwner&) = delete;

 protected:
  SequenceOwner() = default;
  ~SequenceOwner() = default;

 private:
  friend class Scheduler;
  bool hasSequences_ = false;
  bool hasInvokes_ = false;
};

}  // namespace platform

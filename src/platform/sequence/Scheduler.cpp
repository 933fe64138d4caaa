/*
 * Runs coroutines and delayed calls from reusable slots and decides when each continues. A wait or
 * call becomes an Entry stamped with its slot, generation, frame and a rising order number, placed
 * in a time queue or in a next-frame, fixed-step or condition list. resumeFrame() and
 * resumeFixedStep() take entries out and check them against the slot's live flag and generation,
 * so stopping something frees its slot and leaves a stale entry to be skipped later. setClock()
 * has to come before the first wait or invoke(), as entries read through its pointers.
 */
#include "platform/sequence/Scheduler.h"

#include "platform/core/Component.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
// Slack in seconds for rounding in summed doubles: a wait due at 0.30000000000000004 counts as due
// when the clock reads 0.3.
constexpr double kDueEpsilon = 1e-9;

// Wraps from 0xFFFFFFFF to 1, because an id with generation 0 tests as false.
std::uint32_t nextGeneration(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }
}  // namespace

namespace detail {
void suspendScaled(Sequence::Handle h, double seconds) {
  h.promise().scheduler->suspendScaled(h.promise().slot, seconds);
}
void suspendRealtime(Sequence::Handle h, double seconds) {
  h.promise().scheduler->suspendRealtime(h.promise().slot, seconds);
}
void suspendFrame(Sequence::Handle h) { h.promise().scheduler->suspendFrame(h.promise().slot); }
void suspendFixedStep(Sequence::Handle h) {
  h.promise().scheduler->suspendFixedStep(h.promise().slot);
}
void suspendUntil(Sequence::Handle h, std::function<bool()> condition) {
  h.promise().scheduler->suspendUntil(h.promise().slot, std::move(condition));
}
}  // namespace detail

// Entries arrive in frame order, so those of earlier frames form a prefix. Holding back this
// frame's entries stops a sequence that keeps waiting zero seconds from coming due again and again
// inside one resumeFrame() loop.
void Scheduler::Queue::admit(std::uint64_t frame) {
  if (pending_.empty()) return;
  auto firstLater = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Entry& e) { return e.frame >= frame; });
  for (auto it = pending_.begin(); it != firstLater; ++it) {
    heap_.push_back(*it);
    // Later puts the earliest time at the front and breaks ties by order number, so equal times
    // run first come, first served.
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
  pending_.erase(pending_.begin(), firstLater);
}

bool Scheduler::Queue::due(double now) const {
  return !heap_.empty() && heap_.front().when <= now + kDueEpsilon;
}

// Call only after due() has returned true, as the heap must not be empty.
Scheduler::Entry Scheduler::Queue::pop() {
  std::pop_heap(heap_.begin(), heap_.end(), Later{});
  Entry e = heap_.back();
  heap_.pop_back();
  return e;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto& s : seqs_)
    if (s.live && s.handle) s.handle.destroy();
}

void Scheduler::setClock(const double* scaledTime, const double* realTime,
                         const std::uint64_t* frame) {
  scaledTime_ = scaledTime;
  realTime_ = realTime;
  frame_ = frame;
}

Scheduler::Entry Scheduler::entry(double when, std::uint32_t slot, std::uint32_t gen, bool inv) {
  return Entry{when, order_++, *frame_, slot, gen, inv};
}

template <class Slots>
void Scheduler::link(Slots& slots, std::uint32_t& head, std::uint32_t slot) {
  slots[slot].prev = kNoSlot;
  slots[slot].next = head;
  if (head != kNoSlot) slots[head].prev = slot;
  head = slot;
}

template <class Slots>
void Scheduler::unlinkOwned(Slots& slots, std::unordered_map<const Component*, std::uint32_t>& heads,
                            std::uint32_t slot, bool Component::*flag) {
  Component* owner = slots[slot].owner;
  auto it = heads.find(owner);
  if (it == heads.end()) return;
  unlink(slots, it->second, slot);
  // The component's flag mirrors whether it has a list here, which lets the owner-wide calls
  // return without a map lookup. It is cleared along with the last slot.
  if (it->second == kNoSlot) {
    heads.erase(it);
    owner->*flag = false;
  }
}

template <class Slots>
void Scheduler::unlink(Slots& slots, std::uint32_t& head, std::uint32_t slot) {
  auto& s = slots[slot];
  if (s.prev != kNoSlot)
    slots[s.prev].next = s.next;
  else if (head == slot)
    head = s.next;
  if (s.next != kNoSlot) slots[s.next].prev = s.prev;
  s.prev = s.next = kNoSlot;
}

SequenceId Scheduler::start(Component* owner, Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return {};
  std::uint32_t slot;
  if (!freeSeqs_.empty()) {
    slot = freeSeqs_.back();
    freeSeqs_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(seqs_.size());
    seqs_.emplace_back();
  }
  SeqSlot& s = seqs_[slot];
  s.handle = h;
  s.owner = owner;
  s.live = true;
  s.running = false;
  s.dropRequested = false;
  // The awaitables reach the scheduler and slot through the promise, so both must be set before
  // the first resume.
  h.promise().scheduler = this;
  h.promise().slot = slot;
  if (owner) {
    auto [it, fresh] = seqHeads_.try_emplace(owner, kNoSlot);
    link(seqs_, it->second, slot);
    owner->hasSequences_ = true;
  }
  ++liveSequences_;
  // Taken before resume(): a sequence that ends in its first run has its slot's generation raised
  // by release(), and the id must carry the old one to be stale rather than match the slot's next
  // user.
  const SequenceId id{slot, s.generation};
  resume(slot);
  return id;
}

void Scheduler::resume(std::uint32_t slot) {
  SeqSlot& s = seqs_[slot];  // deque: stays valid while sequences start inside
  // While this is set, release() only notes the request, because a coroutine frame must not be
  // destroyed while it executes. The drop is carried out below, once the body suspends or returns.
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done() || s.dropRequested) release(slot);
}

void Scheduler::release(std::uint32_t slot) {
  SeqSlot& s = seqs_[slot];
  if (!s.live) return;
  if (s.running) {
    s.dropRequested = true;
    return;
  }
  Sequence::Handle h = s.handle;
  if (s.owner) unlinkOwned(seqs_, seqHeads_, slot, &Component::hasSequences_);
  s.handle = nullptr;
  s.owner = nullptr;
  s.live = false;
  s.condition = nullptr;
  // From here on old ids and queued entries no longer match, even when the slot is reused at once.
  s.generation = nextGeneration(s.generation);
  freeSeqs_.push_back(slot);
  --liveSequences_;
  // Destroying the frame runs the destructors of its locals, which may start or stop
  // other sequences: the slot is already free by then.
  h.destroy();
}

void Scheduler::stop(SequenceId id) {
  if (id.slot >= seqs_.size()) return;
  SeqSlot& s = seqs_[id.slot];
  if (s.live && s.generation == id.generation) release(id.slot);
}

// A sequence stopped from inside its own run reports false at once, though its slot is freed only
// when it next suspends or returns.
bool Scheduler::isRunning(SequenceId id) const {
  if (id.slot >= seqs_.size()) return false;
  const SeqSlot& s = seqs_[id.slot];
  return s.live && s.generation == id.generation && !s.dropRequested;
}

void Scheduler::dropSequencesOf(Component* owner) {
  if (!owner || !owner->hasSequences_) return;
  auto it = seqHeads_.find(owner);
  if (it == seqHeads_.end()) return;
  // A sequence dropped while it runs stays linked until it returns; step past it.
  std::uint32_t slot = it->second;
  while (slot != kNoSlot) {
    // Read before release(), which unlinks the slot and clears its next.
    const std::uint32_t next = seqs_[slot].next;
    release(slot);
    slot = next;
  }
}

// A negative time counts as zero, and zero still waits for a later frame because admit() holds the
// entry back.
void Scheduler::suspendScaled(std::uint32_t slot, double seconds) {
  scaled_.push(entry(*scaledTime_ + std::max(0.0, seconds), slot, seqs_[slot].generation, false));
}

void Scheduler::suspendRealtime(std::uint32_t slot, double seconds) {
  real_.push(entry(*realTime_ + std::max(0.0, seconds), slot, seqs_[slot].generation, false));
}

void Scheduler::suspendFrame(std::uint32_t slot) {
  nextFrame_.push_back(entry(0.0, slot, seqs_[slot].generation, false));
}

// resumeFixedStep() looks at neither time nor frame, so this can resume at a later step of the
// same frame.
void Scheduler::suspendFixedStep(std::uint32_t slot) {
  nextFixed_.push_back(entry(0.0, slot, seqs_[slot].generation, false));
}

void Scheduler::suspendUntil(std::uint32_t slot, std::function<bool()> condition) {
  seqs_[slot].condition = std::move(condition);
  until_.push_back(entry(0.0, slot, seqs_[slot].generation, false));
}

// A negative repeatRate means a single call. At time 10, a delay of 2 with a rate of 0.5 is due at
// 12, 12.5, 13 and so on.
InvokeId Scheduler::invoke(Component* owner, double delay, double repeatRate,
                           std::function<void()> fn) {
  std::uint32_t slot;
  if (!freeInvokes_.empty()) {
    slot = freeInvokes_.back();
    freeInvokes_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(invokes_.size());
    invokes_.emplace_back();
  }
  InvokeSlot& s = invokes_[slot];
  s.fn = std::move(fn);
  s.owner = owner;
  s.rate = repeatRate;
  s.live = true;
  s.firing = false;
  s.cancelled = false;
  if (owner) {
    auto [it, fresh] = invokeHeads_.try_emplace(owner, kNoSlot);
    link(invokes_, it->second, slot);
    owner->hasInvokes_ = true;
  }
  scaled_.push(entry(*scaledTime_ + std::max(0.0, delay), slot, s.generation, true));
  return InvokeId{slot, s.generation};
}

void Scheduler::releaseInvoke(std::uint32_t slot) {
  InvokeSlot& s = invokes_[slot];
  if (!s.live) return;
  if (s.firing) {
    // The function must outlive its own call, so a cancel from inside it is only noted; fire()
    // finishes the release.
    s.cancelled = true;
    return;
  }
  if (s.owner) unlinkOwned(invokes_, invokeHeads_, slot, &Component::hasInvokes_);
  // Moved to a local so that its captures are destroyed on return, when the slot is already free
  // for any call their destructors make.
  std::function<void()> fn = std::move(s.fn);
  s.fn = nullptr;
  s.owner = nullptr;
  s.live = false;
  s.generation = nextGeneration(s.generation);
  freeInvokes_.push_back(slot);
}

void Scheduler::cancel(InvokeId id) {
  if (id.slot >= invokes_.size()) return;
  InvokeSlot& s = invokes_[id.slot];
  if (s.live && s.generation == id.generation) releaseInvoke(id.slot);
}

void Scheduler::cancelInvokesOf(Component* owner) {
  if (!owner || !owner->hasInvokes_) return;
  auto it = invokeHeads_.find(owner);
  if (it == invokeHeads_.end()) return;
  std::uint32_t slot = it->second;
  while (slot != kNoSlot) {
    const std::uint32_t next = invokes_[slot].next;
    releaseInvoke(slot);
    slot = next;
  }
}

bool Scheduler::hasInvokes(const Component* owner) const {
  if (!owner || !owner->hasInvokes_) return false;
  auto it = invokeHeads_.find(owner);
  if (it == invokeHeads_.end()) return false;
  // A call cancelled while firing is still linked but does not count; a one-shot that is firing
  // does.
  for (std::uint32_t slot = it->second; slot != kNoSlot; slot = invokes_[slot].next)
    if (invokes_[slot].live && !invokes_[slot].cancelled) return true;
  return false;
}

void Scheduler::fire(std::uint32_t slot) {
  InvokeSlot& s = invokes_[slot];
  s.firing = true;
  s.fn();
  // Cleared before the release below, since releaseInvoke() only marks a slot that is firing.
  s.firing = false;
  if (s.cancelled || s.rate < 0.0) {
    s.cancelled = false;
    releaseInvoke(slot);
  }
}

void Scheduler::resumeFrame() {
  const std::uint64_t frame = *frame_;
  scaled_.admit(frame);
  real_.admit(frame);

  while (scaled_.due(*scaledTime_)) {
    const Entry e = scaled_.pop();
    if (e.invoke) {
      if (!invokes_[e.slot].live || invokes_[e.slot].generation != e.generation) continue;
      fire(e.slot);
      InvokeSlot& s = invokes_[e.slot];
      // The new entry carries the current frame, so a call fires at most once per pass. With a
      // rate of 0.1, a call due at 1.0 but fired at 1.25 is next due at 1.1 and then 1.2, and
      // catches up one frame at a time.
      if (s.live && s.generation == e.generation && s.rate >= 0.0) {
        // Repeats keep their own cadence, measured from when they were due.
        scaled_.push(entry(e.when + s.rate, e.slot, e.generation, true));
      }
    } else if (seqs_[e.slot].live && seqs_[e.slot].generation == e.generation) {
      resume(e.slot);
    }
  }

  // Splits off the earlier frames' entries in their original order, so resumed code can append to
  // the member list while the batch is walked.
  auto takeEarlier = [frame](std::vector<Entry>& list) {
    auto split = std::stable_partition(list.begin(), list.end(),
                                       [frame](const Entry& e) { return e.frame < frame; });
    std::vector<Entry> batch(list.begin(), split);
    list.erase(list.begin(), split);
    return batch;
  };

  for (const Entry& e : takeEarlier(nextFrame_))
    if (seqs_[e.slot].live && seqs_[e.slot].generation == e.generation) resume(e.slot);

  if (!until_.empty()) {
    for (const Entry& e : takeEarlier(until_)) {
      SeqSlot& s = seqs_[e.slot];
      if (!s.live || s.generation != e.generation) continue;
      if (s.condition && s.condition()) {
        if (!s.live || s.generation != e.generation) continue;
        s.condition = nullptr;
        resume(e.slot);
      } else if (s.live && s.generation == e.generation) {
        // Keeps its old frame stamp, so the next pass takes it again; this batch is already split
        // off, so it is not checked twice now.
        until_.push_back(e);
      }
    }
  }

  while (real_.due(*realTime_)) {
    const Entry e = real_.pop();
    if (seqs_[e.slot].live && seqs_[e.slot].generation == e.generation) resume(e.slot);
  }
}

void Scheduler::resumeFixedStep() {
  if (nextFixed_.empty()) return;
  std::vector<Entry> batch;
  // Swapped out so that a sequence waiting for another step lands in the emptied list and not in
  // this loop.
  batch.swap(nextFixed_);
  for (const Entry& e : batch)
    if (seqs_[e.slot].live && seqs_[e.slot].generation == e.generation) resume(e.slot);
}

}  // namespace platform

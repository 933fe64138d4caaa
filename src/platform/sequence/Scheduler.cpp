#include "platform/sequence/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {
constexpr double kDueEpsilon = 1e-9;
}  // namespace

namespace detail {
namespace {
SequenceId idOf(Sequence::Handle h) { return SequenceId{h.promise().slot, h.promise().generation}; }
}  // namespace
void suspendScaled(Sequence::Handle h, double seconds) {
  h.promise().scheduler->suspendScaled(idOf(h), seconds);
}
void suspendRealtime(Sequence::Handle h, double seconds) {
  h.promise().scheduler->suspendRealtime(idOf(h), seconds);
}
void suspendFrame(Sequence::Handle h) { h.promise().scheduler->suspendFrame(idOf(h)); }
void suspendFixedStep(Sequence::Handle h) { h.promise().scheduler->suspendFixedStep(idOf(h)); }
void suspendUntil(Sequence::Handle h, std::function<bool()> condition) {
  h.promise().scheduler->suspendUntil(idOf(h), std::move(condition));
}
}  // namespace detail

Scheduler::Queue::Queue() : ring_(kRingSize) {}

std::int64_t Scheduler::Queue::bucketOf(double when) {
  const double b = std::floor(when * kBucketsPerSecond);
  // Never-due times (infinite, not a number, beyond any clock) stay in the far heap.
  if (!(b < 9.0e18)) return std::numeric_limits<std::int64_t>::max();
  return b < 0.0 ? 0 : static_cast<std::int64_t>(b);
}

void Scheduler::Queue::place(std::int64_t bucket, const Entry& e) {
  // A time the ring has passed (a repeat of zero rate, a clock that went back) joins the
  // current bucket, where it is sorted in among the others by time.
  if (bucket < cursor_) bucket = cursor_;
  if (static_cast<std::uint64_t>(bucket - cursor_) >= kRingSize) {
    far_.push_back(Far{bucket, e});
    std::push_heap(far_.begin(), far_.end(),
                   [](const Far& x, const Far& y) { return x.bucket > y.bucket; });
    return;
  }
  Bucket& slot = ring_[static_cast<std::size_t>(bucket) & (kRingSize - 1)];
  if (slot.entries.capacity() == 0 && !spare_.empty()) {
    slot.entries.swap(spare_.back());
    spare_.pop_back();
  }
  // Appends mostly come in firing order already (a burst of calls, repeats that keep
  // their cadence): noting it here spares a pass over the bucket when it comes due.
  if (slot.entries.empty())
    slot.sorted = true;
  else if (slot.sorted && before(e, slot.entries.back()))
    slot.sorted = false;
  slot.entries.push_back(e);
  slot.earliest = std::min(slot.earliest, e.when);
  slot.latest = std::max(slot.latest, e.when);
  // Far entries move in from older frames: the mark keeps the newest frame.
  if (!slot.hasFrame || static_cast<std::int32_t>(e.frame - slot.lastFrame) > 0) slot.lastFrame = e.frame;
  slot.hasFrame = true;
  ++inRing_;
}

void Scheduler::Queue::pushNew(const Entry& e) {
  const std::int64_t bucket = bucketOf(e.when);
  // Calls spread over many frames fill many buckets in turn, more streams than the
  // hardware follows: the line this bucket fills a few entries on is asked for now.
  // One bucket filled in a row is a stream the hardware already follows.
  if (bucket != lastPlaced_ && bucket >= cursor_ &&
      static_cast<std::uint64_t>(bucket - cursor_) < kRingSize) {
    constexpr std::size_t kAhead = 8;
    const std::vector<Entry>& v = ring_[static_cast<std::size_t>(bucket) & (kRingSize - 1)].entries;
    if (v.size() + kAhead < v.capacity()) __builtin_prefetch(v.data() + v.size() + kAhead, 1);
    lastPlaced_ = bucket;
  }
  place(bucket, e);
}

void Scheduler::Queue::pullFar() {
  auto later = [](const Far& x, const Far& y) { return x.bucket > y.bucket; };
  while (!far_.empty() && static_cast<std::uint64_t>(far_.front().bucket - cursor_) < kRingSize) {
    std::pop_heap(far_.begin(), far_.end(), later);
    const Far f = far_.back();
    far_.pop_back();
    place(f.bucket, f.entry);
  }
}

void Scheduler::Queue::sortBucket(std::vector<Entry>::iterator first,
                                  std::vector<Entry>::iterator last) {
  if (!std::is_sorted(first, last, before)) std::sort(first, last, before);
}

void Scheduler::Queue::takePart(Bucket& b, double limit, std::uint32_t frame, std::vector<Entry>& out) {
  const std::size_t at = out.size();
  const bool sorted = b.sorted;  // what is taken and what stays keep their order
  std::size_t kept = 0;
  double earliest = std::numeric_limits<double>::infinity();
  double latest = -std::numeric_limits<double>::infinity();
  bool keptThisFrame = false;
  for (const Entry& e : b.entries) {
    if (e.when <= limit && e.frame != frame) {
      out.push_back(e);
    } else {
      earliest = std::min(earliest, e.when);
      latest = std::max(latest, e.when);
      keptThisFrame = keptThisFrame || e.frame == frame;
      b.entries[kept++] = e;
    }
  }
  inRing_ -= b.entries.size() - kept;
  b.entries.resize(kept);
  b.earliest = earliest;
  b.latest = latest;
  // Only the current frame's mark matters to later takes; an older one is spent.
  b.hasFrame = keptThisFrame;
  b.lastFrame = frame;
  if (!sorted) sortBucket(out.begin() + static_cast<std::ptrdiff_t>(at), out.end());
}

void Scheduler::Queue::takeWhole(Bucket& b, std::vector<Entry>& out) {
  const std::size_t at = out.size();
  const bool sorted = b.sorted;
  inRing_ -= b.entries.size();
  if (out.empty()) {
    out.swap(b.entries);  // the bucket keeps the spent batch's storage
    // Hand that warm storage on to the next bucket when it is empty, where calls
    // fired now usually reschedule: otherwise every bucket of the ring ends up
    // holding a batch-sized buffer, and each frame writes one gone cold.
    Bucket& next = ring_[static_cast<std::size_t>(cursor_ + 1) & (kRingSize - 1)];
    if (next.entries.empty() && next.entries.capacity() < b.entries.capacity())
      next.entries.swap(b.entries);
    // Whatever storage is left here goes to the next bucket that starts filling,
    // rather than waiting a lap of the ring while a fresh buffer grows there.
    if (b.entries.capacity() > 0 && spare_.size() < kMaxSpare) {
      spare_.emplace_back();
      spare_.back().swap(b.entries);
    }
  } else {
    out.insert(out.end(), b.entries.begin(), b.entries.end());
  }
  b.entries.clear();
  if (!sorted) sortBucket(out.begin() + static_cast<std::ptrdiff_t>(at), out.end());
}

void Scheduler::Queue::takeDue(double now, std::uint32_t frame, std::vector<Entry>& out) {
  const double limit = now + kDueEpsilon;
  const std::int64_t target = bucketOf(limit);
  // Buckets before the target's are due whole (their times are below its start), but
  // for entries of this frame, which stay in the current bucket.
  for (;;) {
    pullFar();
    if (cursor_ >= target) break;
    if (inRing_ == 0) {
      if (far_.empty()) {
        cursor_ = target;
        break;
      }
      cursor_ = std::min(target, far_.front().bucket);
      continue;
    }
    Bucket& b = ring_[static_cast<std::size_t>(cursor_) & (kRingSize - 1)];
    if (!b.entries.empty()) {
      if (b.hasFrame && b.lastFrame == frame) {
        takePart(b, limit, frame, out);
        if (!b.entries.empty()) {
          // What stays waits for a later frame in the next bucket, still in order.
          Bucket& next = ring_[static_cast<std::size_t>(cursor_ + 1) & (kRingSize - 1)];
          next.sorted = next.entries.empty()
                            ? b.sorted
                            : next.sorted && b.sorted && !before(b.entries.front(), next.entries.back());
          next.entries.insert(next.entries.end(), b.entries.begin(), b.entries.end());
          next.earliest = std::min(next.earliest, b.earliest);
          next.latest = std::max(next.latest, b.latest);
          next.hasFrame = true;
          next.lastFrame = frame;
          b.entries.clear();
        }
      } else {
        takeWhole(b, out);
      }
    }
    b.earliest = std::numeric_limits<double>::infinity();
    b.latest = -std::numeric_limits<double>::infinity();
    b.hasFrame = false;
    b.sorted = true;
    ++cursor_;
  }
  // The current bucket is due in part.
  Bucket& b = ring_[static_cast<std::size_t>(cursor_) & (kRingSize - 1)];
  if (b.entries.empty() || b.earliest > limit) return;
  if (b.latest <= limit && !(b.hasFrame && b.lastFrame == frame)) {
    // All of it is due: taken as the buckets before it are, storage and all.
    takeWhole(b, out);
    b.earliest = std::numeric_limits<double>::infinity();
    b.latest = -std::numeric_limits<double>::infinity();
    b.hasFrame = false;
    b.sorted = true;
    return;
  }
  takePart(b, limit, frame, out);
}

void Scheduler::Queue::clear() {
  for (Bucket& b : ring_) {
    b.entries.clear();
    b.earliest = std::numeric_limits<double>::infinity();
    b.latest = -std::numeric_limits<double>::infinity();
    b.hasFrame = false;
    b.sorted = true;
  }
  far_.clear();
  inRing_ = 0;
}

Scheduler::Calls::~Calls() {
  for (std::uint32_t bits = kFirstBits; bits < chunks_.size() && chunks_[bits]; ++bits)
    delete[] chunks_[bits];
}

InvokeId Scheduler::Calls::insert() {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.takeLowest();
  } else {
    slot = count_;
    const std::uint64_t u = std::uint64_t{slot} + (std::uint64_t{1} << kFirstBits);
    if (std::has_single_bit(u)) {
      const auto bits = static_cast<std::uint32_t>(std::bit_width(u) - 1);
      chunks_[bits] = new InvokeSlot[std::size_t{1} << bits];
    }
    gen_.push_back(0);
    links_.emplace_back();
    ++count_;
  }
  std::uint32_t& gen = gen_[slot];
  ++gen;  // even (free) to odd (live); past the top it wraps to 1
  return InvokeId{slot, gen};
}

std::function<void()> Scheduler::Calls::erase(std::uint32_t slot) {
  InvokeSlot& s = at(slot);
  std::function<void()> ended = std::move(s.fn);
  s.fn = nullptr;
  s.owner = nullptr;
  s.rate = -1.0;
  s.firing = false;
  s.cancelled = false;
  links_[slot] = Link{};
  ++gen_[slot];
  free_.add(slot);
  return ended;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  seqs_.forEachLive([](std::uint32_t, SeqSlot& s) {
    if (s.handle) s.handle.destroy();
  });
}

void Scheduler::setClock(const double* scaledTime, const double* realTime,
                         const std::uint64_t* frame) {
  scaledTime_ = scaledTime;
  realTime_ = realTime;
  frame_ = frame;
}

Scheduler::Entry Scheduler::entry(double when, std::uint32_t slot, std::uint32_t gen, bool inv) {
  return Entry{when, order_++, slot, gen, static_cast<std::uint32_t>(*frame_), inv};
}

template <class Slots>
void Scheduler::link(Slots& slots, std::uint32_t& head, std::uint32_t slot) {
  slots[slot].prev = kNone;
  slots[slot].next = head;
  if (head != kNone) slots[head].prev = slot;
  head = slot;
}

template <class Slots>
void Scheduler::unlinkOwned(Slots& slots,
                            std::unordered_map<const SequenceOwner*, std::uint32_t>& heads,
                            std::uint32_t slot, bool SequenceOwner::*flag) {
  SequenceOwner* owner = slots[slot].owner;
  auto it = heads.find(owner);
  if (it == heads.end()) return;
  unlink(slots, it->second, slot);
  if (it->second == kNone) {
    heads.erase(it);
    owner->*flag = false;
  }
}

template <class Slots>
void Scheduler::unlink(Slots& slots, std::uint32_t& head, std::uint32_t slot) {
  auto& s = slots[slot];
  if (s.prev != kNone)
    slots[s.prev].next = s.next;
  else if (head == slot)
    head = s.next;
  if (s.next != kNone) slots[s.next].prev = s.prev;
  s.prev = s.next = kNone;
}

SequenceId Scheduler::start(SequenceOwner* owner, Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return {};
  const SlotId id = seqs_.insert();
  SeqSlot& s = seqs_[id.slot];
  s.handle = h;
  s.owner = owner;
  s.running = false;
  s.dropRequested = false;
  h.promise().scheduler = this;
  h.promise().slot = id.slot;
  h.promise().generation = id.generation;
  if (owner) {
    auto [it, fresh] = seqHeads_.try_emplace(owner, kNone);
    link(seqs_, it->second, id.slot);
    owner->hasSequences_ = true;
  }
  resume(id.slot, s);
  return SequenceId{id.slot, id.generation};
}

// The entry stays in place while sequences start inside.
void Scheduler::resume(std::uint32_t slot, SeqSlot& s) {
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done() || s.dropRequested) release(slot);
}

void Scheduler::release(std::uint32_t slot) {
  if (!seqs_.isLive(slot)) return;
  SeqSlot& s = seqs_[slot];
  if (s.running) {
    s.dropRequested = true;
    return;
  }
  const Sequence::Handle h = s.handle;
  if (s.owner) unlinkOwned(seqs_, seqHeads_, slot, &SequenceOwner::hasSequences_);
  seqs_.erase(slot);
  // Destroying the frame runs the destructors of its locals, which may start or stop
  // other sequences: the slot is already free by then.
  h.destroy();
}

void Scheduler::stop(SequenceId id) {
  if (liveSeq(id.slot, id.generation)) release(id.slot);
}

bool Scheduler::isRunning(SequenceId id) const {
  const SeqSlot* s = seqs_.find(SlotId{id.slot, id.generation});
  return s && !s->dropRequested;
}

void Scheduler::dropOwnedSequences(SequenceOwner* owner) {
  auto it = seqHeads_.find(owner);
  if (it == seqHeads_.end()) return;
  // A sequence dropped while it runs stays linked until it returns; step past it.
  std::uint32_t slot = it->second;
  while (slot != kNone) {
    const std::uint32_t next = seqs_[slot].next;
    release(slot);
    slot = next;
  }
}

void Scheduler::suspendScaled(SequenceId id, double seconds) {
  scaled_.push(entry(*scaledTime_ + std::max(0.0, seconds), id.slot, id.generation, false));
}

void Scheduler::suspendRealtime(SequenceId id, double seconds) {
  real_.push(entry(*realTime_ + std::max(0.0, seconds), id.slot, id.generation, false));
}

void Scheduler::suspendFrame(SequenceId id) {
  nextFrame_.push_back(entry(0.0, id.slot, id.generation, false));
}

void Scheduler::suspendFixedStep(SequenceId id) {
  nextFixed_.push_back(entry(0.0, id.slot, id.generation, false));
}

void Scheduler::suspendUntil(SequenceId id, std::function<bool()> condition) {
  seqs_[id.slot].condition = std::move(condition);
  until_.push_back(entry(0.0, id.slot, id.generation, false));
}

InvokeId Scheduler::invoke(SequenceOwner* owner, double delay, double repeatRate,
                           std::function<void()> fn) {
  const InvokeId id = invokes_.insert();
  InvokeSlot& s = invokes_[id.slot];
  s.fn = std::move(fn);
  s.owner = owner;
  s.rate = repeatRate;
  s.firing = false;
  s.cancelled = false;
  if (owner) {
    auto [it, fresh] = invokeHeads_.try_emplace(owner, kNone);
    std::uint32_t& head = it->second;
    Link& l = invokes_.link(id.slot);
    l.prev = kNone;
    l.next = head;
    if (head != kNone) invokes_.link(head).prev = id.slot;
    head = id.slot;
    owner->hasInvokes_ = true;
  }
  scaled_.pushNew(entry(*scaledTime_ + std::max(0.0, delay), id.slot, id.generation, true));
  return id;
}

void Scheduler::unlinkInvoke(std::uint32_t slot, SequenceOwner* owner) {
  auto it = invokeHeads_.find(owner);
  if (it == invokeHeads_.end()) return;
  std::uint32_t& head = it->second;
  Link& l = invokes_.link(slot);
  if (l.prev != kNone)
    invokes_.link(l.prev).next = l.next;
  else if (head == slot)
    head = l.next;
  if (l.next != kNone) invokes_.link(l.next).prev = l.prev;
  l = Link{};
  if (head == kNone) {
    invokeHeads_.erase(it);
    owner->hasInvokes_ = false;
  }
}

void Scheduler::releaseInvoke(std::uint32_t slot) {
  if (invokes_.isLive(slot)) releaseInvoke(slot, invokes_[slot]);
}

void Scheduler::releaseInvoke(std::uint32_t slot, InvokeSlot& s) {
  if (s.firing) {
    s.cancelled = true;
    return;
  }
  if (s.owner) unlinkInvoke(slot, s.owner);
  // The call's captures are destroyed on return, once the slot is free.
  const std::function<void()> ended = invokes_.erase(slot);
}

void Scheduler::cancel(InvokeId id) {
  if (InvokeSlot* s = liveInvoke(id.slot, id.generation)) releaseInvoke(id.slot, *s);
}

void Scheduler::cancelOwnedInvokes(SequenceOwner* owner) {
  auto it = invokeHeads_.find(owner);
  if (it == invokeHeads_.end()) return;
  // A call cancelled while it fires stays linked until it returns; step past it.
  std::uint32_t slot = it->second;
  while (slot != kNone) {
    const std::uint32_t next = invokes_.link(slot).next;
    releaseInvoke(slot);
    slot = next;
  }
}

bool Scheduler::hasInvokes(const SequenceOwner* owner) const {
  if (!owner || !owner->hasInvokes_) return false;
  auto it = invokeHeads_.find(owner);
  if (it == invokeHeads_.end()) return false;
  for (std::uint32_t slot = it->second; slot != kNone; slot = invokes_.link(slot).next)
    if (invokes_.isLive(slot) && !invokes_[slot].cancelled) return true;
  return false;
}

bool Scheduler::fire(std::uint32_t slot, InvokeSlot& s) {
  s.firing = true;
  s.fn();
  s.firing = false;
  if (!s.cancelled && s.rate >= 0.0) return true;
  s.cancelled = false;
  releaseInvoke(slot, s);
  return false;
}

void Scheduler::resumeFrame() {
  const std::uint64_t frame = *frame_;
  const auto frameBits = static_cast<std::uint32_t>(frame);

  // Taken as a batch: calls and sequences fired here only add pending entries, which
  // wait for a later frame, so the batch is exactly what was due.
  std::vector<Entry> due;
  due.swap(due_);
  due.clear();
  scaled_.takeDue(*scaledTime_, frameBits, due);
  // A bucket's calls were made over many frames and sit apart: their slots are loaded
  // a few entries ahead, so the misses overlap instead of following one another. Slots
  // in a row are a stream the hardware already follows.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < due.size(); ++i) {
    if (i + kAhead < due.size()) {
      const Entry& ahead = due[i + kAhead];
      if (ahead.invoke && ahead.slot - due[i + kAhead - 1].slot + 1 > 2) invokes_.prefetch(ahead.slot);
    }
    const Entry& e = due[i];
    if (e.invoke) {
      InvokeSlot* s = liveInvoke(e.slot, e.generation);
      // Repeats keep their own cadence, measured from when they were due.
      if (s && fire(e.slot, *s)) scaled_.push(entry(e.when + s->rate, e.slot, e.generation, true));
    } else if (SeqSlot* s = liveSeq(e.slot, e.generation)) {
      resume(e.slot, *s);
    }
  }
  due.clear();

  auto takeEarlier = [frameBits](std::vector<Entry>& list) {
    auto split = std::stable_partition(list.begin(), list.end(),
                                       [frameBits](const Entry& e) { return e.frame != frameBits; });
    std::vector<Entry> batch(list.begin(), split);
    list.erase(list.begin(), split);
    return batch;
  };

  for (const Entry& e : takeEarlier(nextFrame_))
    if (SeqSlot* s = liveSeq(e.slot, e.generation)) resume(e.slot, *s);

  if (!until_.empty()) {
    for (const Entry& e : takeEarlier(until_)) {
      SeqSlot* s = liveSeq(e.slot, e.generation);
      if (!s) continue;
      if (s->condition && s->condition()) {
        // The condition may have ended its own sequence.
        if (!liveSeq(e.slot, e.generation)) continue;
        s->condition = nullptr;
        resume(e.slot, *s);
      } else if (liveSeq(e.slot, e.generation)) {
        until_.push_back(e);
      }
    }
  }

  real_.takeDue(*realTime_, frameBits, due);
  for (const Entry& e : due)
    if (SeqSlot* s = liveSeq(e.slot, e.generation)) resume(e.slot, *s);
  due.clear();
  due_.swap(due);
}

void Scheduler::resumeFixedStep() {
  if (nextFixed_.empty()) return;
  std::vector<Entry> batch;
  batch.swap(nextFixed_);
  for (const Entry& e : batch)
    if (SeqSlot* s = liveSeq(e.slot, e.generation)) resume(e.slot, *s);
}

}  // namespace platform

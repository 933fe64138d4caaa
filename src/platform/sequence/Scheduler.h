#pragma once
// Runs timed sequences and deferred/repeating calls for one world. Waiting costs
// nothing per frame: waits sit in time buckets and only due entries are touched.

#include "platform/base/LowestFreeSlots.h"
#include "platform/base/SlotMap.h"
#include "platform/sequence/Sequence.h"
#include "platform/sequence/SequenceOwner.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace platform {

struct InvokeId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Clocks the scheduler reads; the world keeps them current.
  void setClock(const double* scaledTime, const double* realTime, const std::uint64_t* frame);

  SequenceId start(SequenceOwner* owner, Sequence sequence);
  void stop(SequenceId id);
  bool isRunning(SequenceId id) const;
  // Deactivation and destruction call these for every component they reach: an owner
  // with nothing here costs a flag test.
  void dropSequencesOf(SequenceOwner* owner) {
    if (owner && owner->hasSequences_) dropOwnedSequences(owner);
  }

  InvokeId invoke(SequenceOwner* owner, double delay, double repeatRate, std::function<void()> fn);
  void cancel(InvokeId id);
  void cancelInvokesOf(SequenceOwner* owner) {
    if (owner && owner->hasInvokes_) cancelOwnedInvokes(owner);
  }
  bool hasInvokes(const SequenceOwner* owner) const;

  void resumeFrame();      // the frame's resumption phase
  void resumeFixedStep();  // after each fixed step's physics

  std::size_t liveSequences() const { return seqs_.size(); }

  // Used by the awaitables.
  void suspendScaled(SequenceId id, double seconds);
  void suspendRealtime(SequenceId id, double seconds);
  void suspendFrame(SequenceId id);
  void suspendFixedStep(SequenceId id);
  void suspendUntil(SequenceId id, std::function<bool()> condition);

 private:
  // Each owner's sequences and calls form a list through their slots, so dropping
  // them all or one costs only what the owner has.
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct SeqSlot {
    Sequence::Handle handle;
    SequenceOwner* owner = nullptr;
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
    bool running = false;
    bool dropRequested = false;
    std::function<bool()> condition;
  };
  // One cache line per call: firing a bucket reaches calls made many frames apart.
  struct alignas(64) InvokeSlot {
    std::function<void()> fn;
    SequenceOwner* owner = nullptr;
    double rate = -1.0;
    bool firing = false;
    bool cancelled = false;
  };
  struct Link {
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
  };
  // The deferred calls. Timers spread over many frames fire a bucket at a time, so the
  // parts reached at random stay small and dense: the generation checked for every due
  // entry (4 bytes a call) and the owner links an end reaches in its neighbours (8).
  // The calls themselves never move, so one may run while it schedules others; freed
  // slots are reused lowest first, so the calls made in one burst sit side by side.
  class Calls {
   public:
    Calls() = default;
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;
    ~Calls();

    // A live slot; its call holds whatever the last one left (reset by erase).
    InvokeId insert();
    // The live call the handle names, or null.
    InvokeSlot* find(std::uint32_t slot, std::uint32_t generation) {
      // Live generations are odd, so a stale or empty handle never matches.
      return (generation & 1u) != 0 && slot < count_ && gen_[slot] == generation ? &at(slot)
                                                                                   : nullptr;
    }
    bool isLive(std::uint32_t slot) const { return slot < count_ && (gen_[slot] & 1u) != 0; }
    InvokeSlot& operator[](std::uint32_t slot) { return at(slot); }
    const InvokeSlot& operator[](std::uint32_t slot) const { return atConst(slot); }
    Link& link(std::uint32_t slot) { return links_[slot]; }
    const Link& link(std::uint32_t slot) const { return links_[slot]; }
    // Ends the call and frees its slot; the call itself is handed back, so whatever its
    // captures' destruction sets off runs once the table is consistent.
    std::function<void()> erase(std::uint32_t slot);
    // Starts loading what firing the call in this slot touches.
    void prefetch(std::uint32_t slot) const {
      if (slot >= count_) return;
      __builtin_prefetch(&atConst(slot), 1);
      __builtin_prefetch(&gen_[slot], 1);
    }

   private:
    // Slot s lives at u = s + 2^kFirstBits: in the chunk of 2^bits slots where bits is
    // u's highest bit, at u without that bit.
    static constexpr std::uint32_t kFirstBits = 6;
    InvokeSlot& at(std::uint32_t slot) { return const_cast<InvokeSlot&>(atConst(slot)); }
    const InvokeSlot& atConst(std::uint32_t slot) const {
      const std::uint64_t u = std::uint64_t{slot} + (std::uint64_t{1} << kFirstBits);
      const auto bits = static_cast<std::uint32_t>(std::bit_width(u) - 1);
      return chunks_[bits][u ^ (std::uint64_t{1} << bits)];
    }

    std::array<InvokeSlot*, 33> chunks_{};  // by size bits; those below kFirstBits unused
    std::vector<std::uint32_t> gen_;        // odd while live
    std::vector<Link> links_;
    LowestFreeSlots free_;
    std::uint32_t count_ = 0;
  };
  struct Entry {
    double when;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
    // Frame of registration (its low bits): never due in that same frame. An entry
    // waits far fewer than 2^32 frames, so equal low bits mean the same frame.
    std::uint32_t frame;
    bool invoke;
  };
  // Entries fire in (time, scheduling order). Near entries sit in a ring of time
  // buckets, so scheduling and firing cost the same at any queue size; entries past the
  // ring's horizon wait in a heap by bucket and move into the ring as it reaches them.
  // A due bucket is sorted only when its entries are out of order (rare: equal times
  // and the ring's append order already agree).
  class Queue {
   public:
    Queue();
    // Straight into its bucket. Entries of the current frame are kept back when their
    // bucket comes due, so they wait for a later frame.
    void push(const Entry& e) { place(bucketOf(e.when), e); }
    // The same for a call just scheduled: these come in bursts over many buckets.
    void pushNew(const Entry& e);
    // Appends every entry due at now and registered before `frame`, in firing order.
    // Entries pushed while the caller fires them go to the ring, not to `out`.
    void takeDue(double now, std::uint32_t frame, std::vector<Entry>& out);
    void clear();

   private:
    static constexpr std::size_t kRingBits = 10;
    static constexpr std::size_t kRingSize = std::size_t{1} << kRingBits;
    static constexpr double kBucketsPerSecond = 64.0;  // a power of two: exact scaling
    struct Bucket {
      std::vector<Entry> entries;
      double earliest = std::numeric_limits<double>::infinity();
      double latest = -std::numeric_limits<double>::infinity();
      bool hasFrame = false;  // holds an entry registered in lastFrame
      bool sorted = true;     // entries stand in firing order
      std::uint32_t lastFrame = 0;
    };
    struct Far {
      std::int64_t bucket;
      Entry entry;
    };
    static std::int64_t bucketOf(double when);
    void place(std::int64_t bucket, const Entry& e);
    void pullFar();
    static bool before(const Entry& a, const Entry& b) {
      return a.when != b.when ? a.when < b.when : a.order < b.order;
    }
    static void sortBucket(std::vector<Entry>::iterator first, std::vector<Entry>::iterator last);
    // Moves all the entries of b to out, in firing order.
    void takeWhole(Bucket& b, std::vector<Entry>& out);
    // Moves the entries of b due by limit and registered before frame to out.
    void takePart(Bucket& b, double limit, std::uint32_t frame, std::vector<Entry>& out);

    std::vector<Bucket> ring_;
    // Storage of buckets fired whole, warmest last; at most a second of buckets.
    static constexpr std::size_t kMaxSpare = 64;
    std::vector<std::vector<Entry>> spare_;
    std::vector<Far> far_;  // min-heap by bucket
    std::int64_t cursor_ = 0;  // first bucket that may hold entries
    std::int64_t lastPlaced_ = -1;
    std::size_t inRing_ = 0;
  };

  void dropOwnedSequences(SequenceOwner* owner);
  void cancelOwnedInvokes(SequenceOwner* owner);
  void resume(std::uint32_t slot, SeqSlot& s);
  void release(std::uint32_t slot);
  bool fire(std::uint32_t slot, InvokeSlot& s);  // false once the call has ended
  void releaseInvoke(std::uint32_t slot);
  void releaseInvoke(std::uint32_t slot, InvokeSlot& s);
  void unlinkInvoke(std::uint32_t slot, SequenceOwner* owner);
  Entry entry(double when, std::uint32_t slot, std::uint32_t gen, bool invoke);
  template <class Slots>
  static void link(Slots& slots, std::uint32_t& head, std::uint32_t slot);
  template <class Slots>
  static void unlink(Slots& slots, std::uint32_t& head, std::uint32_t slot);
  template <class Slots>
  void unlinkOwned(Slots& slots, std::unordered_map<const SequenceOwner*, std::uint32_t>& heads,
                   std::uint32_t slot, bool SequenceOwner::*flag);
  SeqSlot* liveSeq(std::uint32_t slot, std::uint32_t generation) {
    return seqs_.find(SlotId{slot, generation});
  }
  InvokeSlot* liveInvoke(std::uint32_t slot, std::uint32_t generation) {
    return invokes_.find(slot, generation);
  }

  // Entries stay in place while sequences and calls start from inside others.
  SlotMap<SeqSlot> seqs_;
  Calls invokes_;
  Queue scaled_;
  Queue real_;
  std::vector<Entry> nextFrame_;
  std::vector<Entry> nextFixed_;
  std::vector<Entry> until_;
  std::vector<Entry> due_;  // reused between frames
  std::unordered_map<const SequenceOwner*, std::uint32_t> seqHeads_;
  std::unordered_map<const SequenceOwner*, std::uint32_t> invokeHeads_;
  std::uint64_t order_ = 0;
  const double* scaledTime_ = nullptr;
  const double* realTime_ = nullptr;
  const std::uint64_t* frame_ = nullptr;
};

}  // namespace platform

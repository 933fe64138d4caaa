#pragma once
// A table of entries addressed by generation handles: a handle names a slot and the
// generation the slot had when the entry was made, so a handle to an entry that has
// been erased (and whose slot may hold a newer entry) finds nothing.
//
// Entries never move: storage grows by chunks, each twice the size of the one before,
// so a reference to an entry stays valid while entries are added, including from
// inside a callback the entry runs, and a pass over many entries reads long runs of
// memory, as it would in one array. Freed slots are reused last-freed first.
// Standard library only, so every floor of the runtime may use it.

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

struct SlotId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 never names a live entry
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

template <class T>
class SlotMap {
  struct Entry;

 public:
  // A handle that also keeps where its entry lives, for passes over many entries:
  // finding by it skips the slot arithmetic. Valid as long as the table.
  class Pin {
   public:
    Pin() = default;
    SlotId id() const { return SlotId{slot_, generation_}; }

   private:
    friend class SlotMap;
    Pin(Entry* e, SlotId id) : entry_(e), slot_(id.slot), generation_(id.generation) {}
    Entry* entry_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
  };

  SlotMap() = default;
  SlotMap(const SlotMap&) = delete;
  SlotMap& operator=(const SlotMap&) = delete;
  ~SlotMap() {
    for (std::uint32_t bits = kFirstBits; bits < chunks_.size() && chunks_[bits]; ++bits) {
      std::destroy_n(chunks_[bits], std::size_t{1} << bits);
      ::operator delete(chunks_[bits], std::align_val_t{kLine});
    }
  }

  // A live entry in a free slot (a fresh T, or the one erase left there).
  SlotId insert() {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = slotCount_++;
      const Place at = locate(slot);
      if (at.offset == 0) addChunk(at.bits);
    }
    Entry& e = entry(slot);
    e.live = true;
    ++live_;
    return SlotId{slot, e.generation};
  }

  // The entry the handle names, or null once it was erased.
  T* find(SlotId id) {
    if (id.slot >= slotCount_) return nullptr;
    Entry& e = entry(id.slot);
    return e.live && e.generation == id.generation ? &e.value : nullptr;
  }
  const T* find(SlotId id) const { return const_cast<SlotMap*>(this)->find(id); }
  bool contains(SlotId id) const { return find(id) != nullptr; }

  // A pin of a live entry's handle (an empty pin when the handle is stale).
  Pin pin(SlotId id) { return find(id) ? Pin(&entry(id.slot), id) : Pin(); }
  static T* find(const Pin& p) {
    Entry* e = p.entry_;
    return e && e->live && e->generation == p.generation_ ? &e->value : nullptr;
  }
  static bool contains(const Pin& p) { return find(p) != nullptr; }

  // Any slot below slotCount(), live or not.
  T& operator[](std::uint32_t slot) {
    assert(slot < slotCount_);
    return entry(slot).value;
  }
  const T& operator[](std::uint32_t slot) const { return const_cast<SlotMap&>(*this)[slot]; }
  bool isLive(std::uint32_t slot) const { return slot < slotCount_ && entryAt(slot).live; }
  SlotId idOf(std::uint32_t slot) const { return SlotId{slot, entryAt(slot).generation}; }

  // Ends the entry: its handles go stale and the slot is free. The old value is handed
  // back, so whatever its destruction sets off runs after the table is consistent.
  T erase(std::uint32_t slot) {
    Entry& e = entry(slot);
    assert(e.live);
    T old = std::move(e.value);
    std::destroy_at(&e.value);
    std::construct_at(&e.value);
    e.live = false;
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    free_.push_back(slot);
    --live_;
    return old;
  }

  std::size_t size() const { return live_; }  // live entries
  bool empty() const { return live_ == 0; }
  std::uint32_t slotCount() const { return slotCount_; }

  template <class F>
  void forEachLive(F f) {
    for (std::uint32_t slot = 0; slot < slotCount_; ++slot)
      if (Entry& e = entry(slot); e.live) f(slot, e.value);
  }

 private:
  struct Entry {
    T value{};
    std::uint32_t generation = 1;
    bool live = false;
  };

  // Slot s lives at u = s + 2^kFirstBits: in the chunk of 2^bits entries where bits
  // is u's highest bit, at u without that bit. The first chunk holds 128 entries and
  // each next one twice as many.
  static constexpr std::uint32_t kFirstBits = 7;
  static constexpr std::size_t kLine = 64;  // chunks start on a cache line

  struct Place {
    std::uint32_t bits;
    std::uint32_t offset;
  };
  static Place locate(std::uint32_t slot) {
    const std::uint64_t u = std::uint64_t{slot} + (std::uint64_t{1} << kFirstBits);
    const auto bits = static_cast<std::uint32_t>(std::bit_width(u) - 1);
    return Place{bits, static_cast<std::uint32_t>(u ^ (std::uint64_t{1} << bits))};
  }
  void addChunk(std::uint32_t bits) {
    const std::size_t n = std::size_t{1} << bits;
    auto* p = static_cast<Entry*>(::operator new(sizeof(Entry) * n, std::align_val_t{kLine}));
    std::uninitialized_value_construct_n(p, n);
    chunks_[bits] = p;
  }

  Entry& entry(std::uint32_t slot) {
    const Place at = locate(slot);
    return chunks_[at.bits][at.offset];
  }
  const Entry& entryAt(std::uint32_t slot) const {
    const Place at = locate(slot);
    return chunks_[at.bits][at.offset];
  }

  std::array<Entry*, 33> chunks_{};  // by size bits; those below kFirstBits stay unused
  std::vector<std::uint32_t> free_;
  std::uint32_t slotCount_ = 0;
  std::size_t live_ = 0;
};

}  // namespace platform

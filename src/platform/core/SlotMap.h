#pragma once
// A table of entries addressed by generation handles: a handle names a slot and the
// generation the slot had when the entry was made, so a handle to an entry that has
// been erased (and whose slot may hold a newer entry) finds nothing.
//
// Entries never move: storage grows in fixed chunks, so a reference to an entry stays
// valid while entries are added, including from inside a callback the entry runs.
// Freed slots are reused last-freed first. Standard library only, so every floor of
// the runtime may use it.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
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
 public:
  SlotMap() = default;
  SlotMap(const SlotMap&) = delete;
  SlotMap& operator=(const SlotMap&) = delete;

  // A live entry in a free slot (a fresh T, or the one erase left there).
  SlotId insert() {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = slotCount_++;
      if ((slot & kChunkMask) == 0) chunks_.push_back(std::make_unique<Entry[]>(kChunkSize));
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
    e.value = T{};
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
  static constexpr std::uint32_t kChunkBits = 7;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr std::uint32_t kChunkMask = kChunkSize - 1;

  struct Entry {
    T value{};
    std::uint32_t generation = 1;
    bool live = false;
  };

  Entry& entry(std::uint32_t slot) { return chunks_[slot >> kChunkBits][slot & kChunkMask]; }
  const Entry& entryAt(std::uint32_t slot) const {
    return chunks_[slot >> kChunkBits][slot & kChunkMask];
  }

  std::vector<std::unique_ptr<Entry[]>> chunks_;
  std::vector<std::uint32_t> free_;
  std::uint32_t slotCount_ = 0;
  std::size_t live_ = 0;
};

}  // namespace platform

#pragma once
// The free slots of a table, handed back lowest first. A table that reuses its slots in
// address order keeps entries made one after another next to each other in memory,
// whatever order they were freed in; a last-freed-first list would hand back the order
// of the frees instead (with timers that fire bucket by bucket, a stride through the
// whole table).
//
// Two levels of bits: one per slot, and one per word of those, so adding and taking
// touch a few words at any size. Standard library only, so every floor may use it.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class LowestFreeSlots {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

  // The slot must not be in the set already.
  void add(std::uint32_t slot) {
    const std::size_t word = slot >> 6;
    if (word >= bits_.size()) {
      bits_.resize(word + 1);
      summary_.resize((word >> 6) + 1);
    }
    const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
    assert((bits_[word] & bit) == 0);
    if (bits_[word] == 0) {
      summary_[word >> 6] |= std::uint64_t{1} << (word & 63);
      if ((word >> 6) < lowest_) lowest_ = word >> 6;
    }
    bits_[word] |= bit;
    ++count_;
  }

  // The lowest slot in the set, removed from it. The set must not be empty.
  std::uint32_t takeLowest() {
    assert(count_ > 0);
    // Summary words below lowest_ are all zero; one at or above it is not (count_ > 0).
    while (summary_[lowest_] == 0) ++lowest_;
    std::uint64_t& top = summary_[lowest_];
    const std::size_t word = (lowest_ << 6) | static_cast<std::size_t>(std::countr_zero(top));
    std::uint64_t& w = bits_[word];
    const auto bit = static_cast<std::uint32_t>(std::countr_zero(w));
    w &= w - 1;
    if (w == 0) top &= top - 1;  // the lowest bit of top is this word's
    --count_;
    return static_cast<std::uint32_t>(word << 6) | bit;
  }

  void clear() {
    bits_.clear();
    summary_.clear();
    lowest_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::uint64_t> bits_;     // bit s % 64 of word s / 64: slot s is free
  std::vector<std::uint64_t> summary_;  // bit w % 64 of word w / 64: bits_[w] != 0
  std::size_t lowest_ = 0;              // no summary word below it is non-zero
  std::size_t count_ = 0;
};

}  // namespace platform

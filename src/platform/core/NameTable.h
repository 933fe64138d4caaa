#pragma once
// Scene object names, each distinct text kept once per world while objects carry it.
// Spawned objects mostly share a few names, so an object holds one pointer instead of
// its own string. Main thread only, like the world that owns it.

#include "platform/core/Pool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class NameTable {
 public:
  struct Name {
    HG_POOLED
    std::string text;
    std::size_t hash = 0;
    std::uint32_t users = 0;
  };

  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  ~NameTable();

  // The entry for the text, with one more user.
  Name* acquire(std::string text);
  // One user fewer; the entry goes with its last user.
  void release(Name* name) noexcept;

  std::size_t size() const { return count_; }

 private:
  std::size_t home(std::size_t hash) const { return hash & (slots_.size() - 1); }
  void grow();

  // Open addressing with linear probing; erasing shifts the run back, so there are
  // no tombstones and a lookup stops at the first empty slot.
  std::vector<Name*> slots_;
  std::size_t count_ = 0;
};

}  // namespace platform

#pragma once
// Scene object names, each distinct text kept once per world, for the world's life:
// a reference taken from a name stays good through renames and destructions, and
// neither creating nor destroying an object counts users. Spawned objects mostly share
// a few names (the content's vocabulary bounds the table), so an object holds one
// pointer instead of its own string. Main thread only, like the world that owns it.

#include "platform/core/Pool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

class NameTable {
 public:
  struct Name {
    HG_POOLED
    std::string text;
    std::size_t hash = 0;
    // The table's world: an object finds its world through its name.
    World* world = nullptr;
  };

  explicit NameTable(World* world = nullptr) : world_(world) {}
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  ~NameTable();

  // The entry for the text, made on first use; it lives as long as the table.
  Name* acquire(std::string text);

  std::size_t size() const { return count_; }

 private:
  std::size_t home(std::size_t hash) const { return hash & (slots_.size() - 1); }
  void grow();

  // Open addressing with linear probing; entries are never erased.
  std::vector<Name*> slots_;
  std::size_t count_ = 0;
  World* world_;
};

}  // namespace platform

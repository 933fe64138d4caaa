/*
 * Interns texts in a hash table: acquire probes from a text's home slot and adds an entry only
 * when none matches.
 */
#include "platform/core/NameTable.h"

#include <functional>
#include <utility>

namespace platform {

NameTable::~NameTable() {
  for (Name* n : slots_) delete n;
}

NameTable::Name* NameTable::acquire(std::string text) {
  const std::size_t hash = std::hash<std::string_view>{}(text);
  if (!slots_.empty()) {
    for (std::size_t i = home(hash);; i = (i + 1) & (slots_.size() - 1)) {
      Name* n = slots_[i];
      if (!n) break;
      if (n->hash == hash && n->text == text) return n;
    }
  }
  // At most half the slots fill, so every probe meets an empty one and ends; the ninth name grows
  // 16 to 32.
  if ((count_ + 1) * 2 > slots_.size()) grow();
  auto* n = new Name;
  n->text = std::move(text);
  n->hash = hash;
  n->world = world_;
  std::size_t i = home(hash);
  while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = n;
  ++count_;
  return n;
}

void NameTable::grow() {
  std::vector<Name*> old(slots_.empty() ? 16 : slots_.size() * 2, nullptr);
  old.swap(slots_);
  // A home depends on the slot count, so each entry is placed again; only pointers move.
  for (Name* n : old) {
    if (!n) continue;
    std::size_t i = home(n->hash);
    while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = n;
  }
}

}  // namespace platform

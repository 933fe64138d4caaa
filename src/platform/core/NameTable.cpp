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
      if (n->hash == hash && n->text == text) {
        ++n->users;
        return n;
      }
    }
  }
  if ((count_ + 1) * 2 > slots_.size()) grow();
  auto* n = new Name;
  n->text = std::move(text);
  n->hash = hash;
  n->users = 1;
  std::size_t i = home(hash);
  while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = n;
  ++count_;
  return n;
}

void NameTable::release(Name* name) noexcept {
  if (!name || --name->users > 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(name->hash);
  while (slots_[i] != name) i = (i + 1) & mask;
  slots_[i] = nullptr;
  // Pull back every later entry of the run whose home is not between the hole and it.
  for (std::size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
    const std::size_t k = home(slots_[j]->hash);
    const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
    if (stays) continue;
    slots_[i] = slots_[j];
    slots_[j] = nullptr;
    i = j;
  }
  --count_;
  delete name;
}

void NameTable::grow() {
  std::vector<Name*> old(slots_.empty() ? 16 : slots_.size() * 2, nullptr);
  old.swap(slots_);
  for (Name* n : old) {
    if (!n) continue;
    std::size_t i = home(n->hash);
    while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = n;
  }
}

}  // namespace platform

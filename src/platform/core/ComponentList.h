#pragma once
// An object's components and children in one pointer: most objects are leaves with a
// single component, held in place. A second component, or a first child, moves them
// to a heap block headed by the size and the child list, marked by the low bit
// (components are aligned, so a component's own pointer never has it set). Reads like
// a vector of unique_ptr to components: range-for, size, indexing, push_back, erase.
// The child type is a parameter only because the object is not yet complete here.

#include "platform/core/Component.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

template <class Child>
class ComponentList {
 public:
  using value_type = std::unique_ptr<Component>;
  using ChildList = std::vector<std::unique_ptr<Child>>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  ComponentList() { ::new (static_cast<void*>(bytes_)) value_type(); }
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList() {
    // Last first, as a vector's owner popping back would.
    while (!empty()) pop_back();
    if (Block* b = block()) {
      std::destroy_at(b);
      ::operator delete(b);
    } else {
      std::destroy_at(inlineSlot());
    }
  }

  // Null until the first child.
  const ChildList* children() const {
    const Block* b = block();
    return b ? b->children.get() : nullptr;
  }
  ChildList& childList() {
    Block* b = block();
    if (!b) b = grow(nullptr);
    if (!b->children) b->children = std::make_unique<ChildList>();
    return *b->children;
  }

  std::size_t size() const {
    if (const Block* b = block()) return b->size;
    return bits() != 0 ? 1 : 0;
  }
  bool empty() const { return size() == 0; }

  value_type* data() {
    if (Block* b = block()) return b->items();
    return inlineSlot();
  }
  const value_type* data() const { return const_cast<ComponentList*>(this)->data(); }
  iterator begin() { return data(); }
  iterator end() { return data() + size(); }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size(); }

  value_type& operator[](std::size_t i) {
    assert(i < size());
    return data()[i];
  }
  const value_type& operator[](std::size_t i) const {
    assert(i < size());
    return data()[i];
  }
  value_type& back() { return data()[size() - 1]; }

  void push_back(value_type v) {
    assert((reinterpret_cast<std::uintptr_t>(v.get()) & kHeap) == 0);
    Block* b = block();
    if (!b && bits() == 0) {
      *inlineSlot() = std::move(v);
      return;
    }
    if (!b || b->size == b->cap) b = grow(b);
    ::new (static_cast<void*>(b->items() + b->size)) value_type(std::move(v));
    ++b->size;
  }

  // The element is destroyed after it has left the list, so its destructor sees a
  // consistent list.
  void pop_back() {
    assert(!empty());
    if (Block* b = block()) {
      value_type last = std::move(b->items()[b->size - 1]);
      std::destroy_at(b->items() + b->size - 1);
      --b->size;
      last.reset();
      return;
    }
    value_type last = std::move(*inlineSlot());
    last.reset();
  }

  iterator erase(iterator at) {
    value_type* d = data();
    const auto index = static_cast<std::size_t>(at - d);
    const std::size_t n = size();
    assert(index < n);
    value_type gone = std::move(d[index]);
    for (std::size_t i = index; i + 1 < n; ++i) d[i] = std::move(d[i + 1]);
    if (Block* b = block()) {
      std::destroy_at(d + n - 1);
      --b->size;
    }
    gone.reset();
    return data() + index;
  }

 private:
  static constexpr std::uintptr_t kHeap = 1;

  struct Block {
    std::unique_ptr<ChildList> children;
    std::uint32_t size = 0;
    std::uint32_t cap = 0;
    value_type* items() { return std::launder(reinterpret_cast<value_type*>(this + 1)); }
  };
  static_assert(sizeof(Block) % alignof(value_type) == 0);

  std::uintptr_t bits() const {
    std::uintptr_t v = 0;
    std::memcpy(&v, bytes_, sizeof v);
    return v;
  }
  Block* block() const {
    const std::uintptr_t v = bits();
    return (v & kHeap) ? reinterpret_cast<Block*>(v & ~kHeap) : nullptr;
  }
  value_type* inlineSlot() { return std::launder(reinterpret_cast<value_type*>(bytes_)); }

  // Moves the elements to a block twice as large (or the first block, from the
  // element held in place, if any).
  Block* grow(Block* old) {
    const std::uint32_t cap = old ? old->cap * 2 : 2;
    auto* b = ::new (::operator new(sizeof(Block) + sizeof(value_type) * cap)) Block;
    b->cap = cap;
    if (old) {
      b->size = old->size;
      b->children = std::move(old->children);
      for (std::uint32_t i = 0; i < old->size; ++i) {
        ::new (static_cast<void*>(b->items() + i)) value_type(std::move(old->items()[i]));
        std::destroy_at(old->items() + i);
      }
      std::destroy_at(old);
      ::operator delete(old);
    } else {
      if (bits() != 0) {
        ::new (static_cast<void*>(b->items())) value_type(std::move(*inlineSlot()));
        b->size = 1;
      }
      std::destroy_at(inlineSlot());
    }
    const std::uintptr_t tagged = reinterpret_cast<std::uintptr_t>(b) | kHeap;
    std::memcpy(bytes_, &tagged, sizeof tagged);
    return b;
  }

  static_assert(sizeof(value_type) == sizeof(std::uintptr_t));
  alignas(value_type) unsigned char bytes_[sizeof(value_type)];
};

}  // namespace platform

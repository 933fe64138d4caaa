#pragma once
// A list of owned pointers in 16 bytes that keeps a single element in place: most
// scene objects carry one component, and a vector would spend a heap block (and the
// cache line it sits on) on every one of them. It reads like a vector of
// unique_ptr: range-for, size, indexing, push_back, erase. Standard library only.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace platform {

template <class T>
class OwnedList {
 public:
  using value_type = std::unique_ptr<T>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  OwnedList() { new (store_.one) value_type(); }
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() {
    // Last first, as a vector's owner popping back would.
    while (size_ > 0) pop_back();
    if (cap_ > 1) {
      ::operator delete(store_.heap);
    } else {
      std::destroy_at(inlineSlot());
    }
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  value_type* data() { return cap_ > 1 ? store_.heap : inlineSlot(); }
  const value_type* data() const { return const_cast<OwnedList*>(this)->data(); }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }

  value_type& operator[](std::size_t i) {
    assert(i < size_);
    return data()[i];
  }
  const value_type& operator[](std::size_t i) const {
    assert(i < size_);
    return data()[i];
  }
  value_type& back() { return data()[size_ - 1]; }

  void push_back(value_type v) {
    if (size_ == cap_) grow();
    value_type* d = data();
    if (size_ == 0 && cap_ == 1) {
      d[0] = std::move(v);
    } else {
      new (d + size_) value_type(std::move(v));
    }
    ++size_;
  }

  // The element is destroyed after it has left the list, so its destructor sees a
  // consistent list.
  void pop_back() {
    assert(size_ > 0);
    value_type* d = data();
    value_type last = std::move(d[size_ - 1]);
    if (cap_ > 1 || size_ > 1) std::destroy_at(d + size_ - 1);
    --size_;
    last.reset();
  }

  iterator erase(iterator at) {
    value_type* d = data();
    const auto index = static_cast<std::size_t>(at - d);
    assert(index < size_);
    value_type gone = std::move(d[index]);
    for (std::size_t i = index; i + 1 < size_; ++i) d[i] = std::move(d[i + 1]);
    if (cap_ > 1) std::destroy_at(d + size_ - 1);
    --size_;
    gone.reset();
    return data() + index;
  }

 private:
  value_type* inlineSlot() { return std::launder(reinterpret_cast<value_type*>(store_.one)); }

  void grow() {
    const std::uint32_t cap = cap_ * 2;
    auto* heap = static_cast<value_type*>(::operator new(sizeof(value_type) * cap));
    value_type* old = data();
    for (std::uint32_t i = 0; i < size_; ++i) {
      new (heap + i) value_type(std::move(old[i]));
      std::destroy_at(old + i);
    }
    if (cap_ > 1) {
      ::operator delete(store_.heap);
    } else if (size_ == 0) {
      std::destroy_at(inlineSlot());
    }
    store_.heap = heap;
    cap_ = cap;
  }

  union Store {
    value_type* heap;
    alignas(value_type) unsigned char one[sizeof(value_type)];
  };
  Store store_;
  std::uint32_t size_ = 0;
  std::uint32_t cap_ = 1;  // 1: the element, if any, sits in store_.one
};

}  // namespace platform

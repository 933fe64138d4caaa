#pragma once
// Size-class pools for the runtime's many small objects (scene objects, components,
// tween tracks): objects of one size sit side by side, so the per-frame passes walk
// memory in order instead of chasing the general heap. Main thread only. Sanitizer
// builds go straight to the general heap so use-after-free stays detectable.

#include <cstddef>

namespace platform::pool {

void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;

// Bytes the pools hold: chunks given to size classes (headers and free slots
// included; they are never given back), and the address space reserved for them. Zero
// where the pools are bypassed.
std::size_t chunkBytes();
std::size_t reservedBytes();

}  // namespace platform::pool

// Class-specific allocation routed through the pools.
#define HG_POOLED                                                                     \
  static void* operator new(std::size_t size) { return ::platform::pool::allocate(size); } \
  static void operator delete(void* p, std::size_t size) noexcept {                  \
    ::platform::pool::release(p, size);                                               \
  }

/*
 * Hands out small blocks from per-size free lists, cutting new blocks from 64 KiB chunks when a
 * list is empty. Larger and zero sizes use the general heap, as does everything under the address
 * sanitizer. Chunks are kept for the life of the process.
 */
#include "platform/core/Pool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HG_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HG_POOL_BYPASS 1
#endif
#endif

namespace platform::pool {

#if defined(HG_POOL_BYPASS)

void* allocate(std::size_t size) { return ::operator new(size); }
void release(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGranule = 8;  // every pooled class needs at most 8-byte alignment
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

// The link is stored inside the freed block itself, which the 8-byte minimum slot has room for.
struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pools {
  std::array<SizeClass, kClasses> classes{};
  std::vector<char*> chunks;
};

Pools& pools() {
  // Never destroyed: handles held in class-wide fields release their anchors during
  // static teardown, after any pool owned by a static would be gone.
  static Pools* p = new Pools;
  return *p;
}

}  // namespace

void* allocate(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size);
  // Sizes 17 to 24 share class 2, and their slot is 24 bytes.
  SizeClass& c = pools().classes[(size - 1) / kGranule];
  if (c.free) {
    FreeNode* n = c.free;
    c.free = n->next;
    return n;
  }
  const std::size_t slot = ((size - 1) / kGranule + 1) * kGranule;
  if (c.cursor == nullptr || c.cursor + slot > c.end) {
    char* chunk = static_cast<char*>(::operator new(kChunkBytes));
    pools().chunks.push_back(chunk);
    c.cursor = chunk;
    c.end = chunk + kChunkBytes;
  }
  void* p = c.cursor;
  c.cursor += slot;
  return p;
}

// The size must fall in the same class as the one passed to allocate, since it alone selects the
// list the block returns to.
void release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = pools().classes[(size - 1) / kGranule];
  auto* n = static_cast<FreeNode*>(p);
  n->next = c.free;
  c.free = n;
}

#endif

}  // namespace platform::pool

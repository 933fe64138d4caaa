#include "platform/core/Pool.h"

#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HG_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HG_POOL_BYPASS 1
#endif
#endif

#if !defined(HG_POOL_BYPASS) && __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define HG_POOL_MAP 1
#else
#define HG_POOL_MAP 0
#endif

namespace platform::pool {

#if defined(HG_POOL_BYPASS)

void* allocate(std::size_t size) { return ::operator new(size); }
void release(void* p, std::size_t) noexcept { ::operator delete(p); }
std::size_t chunkBytes() { return 0; }
std::size_t reservedBytes() { return 0; }

#else

namespace {

// Each size class hands out the lowest free slot of its earliest chunk with room, so
// objects made together sit together whatever was freed before: a pass over them
// costs the same on a fresh heap and after rounds of creation and destruction. Free
// slots are bits in the chunk's header; neither allocating nor freeing touches the
// object's own memory.
constexpr std::size_t kGranule = 8;  // every pooled class needs at most 8-byte alignment
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;  // chunks are aligned to their size
constexpr std::size_t kMaxSlots = kChunkBytes / kGranule;
constexpr std::size_t kWords = kMaxSlots / 64;

struct Chunk {
  std::uint64_t freeBits[kWords];  // set: the slot is free
  std::uint32_t slotBytes;
  std::uint32_t slotCount;
  std::uint32_t freeCount;
  std::uint32_t firstWord;  // no free slot below this word
  std::uint32_t index;      // in its size class
  std::uint32_t sizeClass;
  char* slots;
};

constexpr std::size_t kHeaderBytes = (sizeof(Chunk) + 63) / 64 * 64;

struct SizeClass {
  std::vector<Chunk*> chunks;
  std::vector<std::uint64_t> roomBits;  // by chunk index; set: the chunk has a free slot
  std::size_t firstWord = 0;            // no chunk with room below this word
};

struct Pools {
  std::array<SizeClass, kClasses> classes{};
  // Chunks are cut from larger regions, so the alignment costs one chunk's worth of
  // address space per region rather than per chunk; pages no chunk uses stay untouched.
  char* regionCursor = nullptr;
  char* regionEnd = nullptr;
  std::size_t chunkBytes = 0;
  std::size_t reservedBytes = 0;
};

constexpr std::size_t kRegionBytes = 16 * kChunkBytes;

Pools& pools() {
  // Never destroyed: handles held in class-wide fields release their anchors during
  // static teardown, after any pool owned by a static would be gone.
  static Pools* p = new Pools;
  return *p;
}

// A region aligned to the chunk size. Mapped directly where the system allows, and
// the unaligned ends unmapped again: an aligned block from the general heap would
// reserve a further chunk's worth beside every region.
char* newRegion() {
#if HG_POOL_MAP
  const std::size_t span = kRegionBytes + kChunkBytes;
  void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(std::uintptr_t{kChunkBytes} - 1);
  const std::uintptr_t alignedEnd = aligned + kRegionBytes;
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (start + span > alignedEnd) ::munmap(reinterpret_cast<void*>(alignedEnd), start + span - alignedEnd);
  return reinterpret_cast<char*>(aligned);
#else
  return static_cast<char*>(::operator new(kRegionBytes, std::align_val_t{kChunkBytes}));
#endif
}

Chunk* newChunk(SizeClass& c, std::size_t classIndex) {
  Pools& all = pools();
  if (all.regionCursor == all.regionEnd) {
    all.regionCursor = newRegion();
    all.regionEnd = all.regionCursor + kRegionBytes;
    all.reservedBytes += kRegionBytes;
  }
  void* memory = all.regionCursor;
  all.regionCursor += kChunkBytes;
  all.chunkBytes += kChunkBytes;
  auto* h = ::new (memory) Chunk;
  h->slotBytes = static_cast<std::uint32_t>((classIndex + 1) * kGranule);
  h->slotCount = static_cast<std::uint32_t>((kChunkBytes - kHeaderBytes) / h->slotBytes);
  h->freeCount = h->slotCount;
  h->firstWord = 0;
  h->index = static_cast<std::uint32_t>(c.chunks.size());
  h->sizeClass = static_cast<std::uint32_t>(classIndex);
  h->slots = static_cast<char*>(memory) + kHeaderBytes;
  for (std::size_t w = 0; w < kWords; ++w) {
    const std::size_t first = w * 64;
    if (first + 64 <= h->slotCount)
      h->freeBits[w] = ~std::uint64_t{0};
    else if (first < h->slotCount)
      h->freeBits[w] = (std::uint64_t{1} << (h->slotCount - first)) - 1;
    else
      h->freeBits[w] = 0;
  }
  c.chunks.push_back(h);
  if (h->index / 64 >= c.roomBits.size()) c.roomBits.push_back(0);
  c.roomBits[h->index / 64] |= std::uint64_t{1} << (h->index % 64);
  if (h->index / 64 < c.firstWord) c.firstWord = h->index / 64;
  return h;
}

}  // namespace

std::size_t chunkBytes() { return pools().chunkBytes; }
std::size_t reservedBytes() { return pools().reservedBytes; }

void* allocate(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size);
  const std::size_t classIndex = (size - 1) / kGranule;
  SizeClass& c = pools().classes[classIndex];
  Chunk* h = nullptr;
  while (c.firstWord < c.roomBits.size() && c.roomBits[c.firstWord] == 0) ++c.firstWord;
  if (c.firstWord < c.roomBits.size())
    h = c.chunks[c.firstWord * 64 + static_cast<std::size_t>(std::countr_zero(c.roomBits[c.firstWord]))];
  else
    h = newChunk(c, classIndex);
  std::uint32_t w = h->firstWord;
  while (h->freeBits[w] == 0) ++w;
  h->firstWord = w;
  const auto bit = static_cast<std::uint32_t>(std::countr_zero(h->freeBits[w]));
  h->freeBits[w] &= h->freeBits[w] - 1;
  if (--h->freeCount == 0) c.roomBits[h->index / 64] &= ~(std::uint64_t{1} << (h->index % 64));
  return h->slots + static_cast<std::size_t>(w * 64 + bit) * h->slotBytes;
}

void release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  auto* h = reinterpret_cast<Chunk*>(address & ~(std::uintptr_t{kChunkBytes} - 1));
  const auto slot = static_cast<std::uint32_t>(
      (address - reinterpret_cast<std::uintptr_t>(h->slots)) / h->slotBytes);
  const std::uint32_t w = slot / 64;
  h->freeBits[w] |= std::uint64_t{1} << (slot % 64);
  if (w < h->firstWord) h->firstWord = w;
  if (h->freeCount++ == 0) {
    SizeClass& c = pools().classes[h->sizeClass];
    c.roomBits[h->index / 64] |= std::uint64_t{1} << (h->index % 64);
    if (h->index / 64 < c.firstWord) c.firstWord = h->index / 64;
  }
}

#endif

}  // namespace platform::pool

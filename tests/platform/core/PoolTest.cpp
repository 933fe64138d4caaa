#include "platform/core/Pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

struct Block {
  void* p;
  std::size_t size;
  unsigned char fill;
};

bool intact(const Block& b) {
  const auto* bytes = static_cast<const unsigned char*>(b.p);
  for (std::size_t i = 0; i < b.size; ++i)
    if (bytes[i] != b.fill) return false;
  return true;
}

// Many blocks of several sizes freed in random order and made again: no live block is
// handed out twice (each keeps its own fill), across many chunks of each size.
TEST(Pool, BlocksNeverOverlapThroughRandomFreeAndReuse) {
  std::mt19937 rng(7);
  const std::size_t sizes[] = {8, 16, 24, 56, 176, 1024, 1500};
  std::vector<Block> live;
  unsigned char fill = 1;
  auto make = [&](std::size_t size) {
    void* p = platform::pool::allocate(size);
    std::memset(p, fill, size);
    live.push_back(Block{p, size, fill});
    fill = static_cast<unsigned char>(fill % 250 + 1);
  };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 6000; ++i) make(sizes[static_cast<std::size_t>(i) % std::size(sizes)]);
    std::shuffle(live.begin(), live.end(), rng);
    for (std::size_t i = 0; i < live.size() / 2; ++i) {
      ASSERT_TRUE(intact(live.back())) << "round " << round;
      platform::pool::release(live.back().p, live.back().size);
      live.pop_back();
    }
    for (const Block& b : live) ASSERT_TRUE(intact(b)) << "round " << round;
  }
  for (const Block& b : live) {
    ASSERT_TRUE(intact(b));
    platform::pool::release(b.p, b.size);
  }
}

// Blocks of one size fill the chunks they have before new ones are taken: the memory
// a run holds follows what it keeps alive.
TEST(Pool, BlocksOfOneSizeShareChunks) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizer builds allocate from the general heap";
#else
  constexpr std::size_t kSize = 176;
  constexpr std::size_t kCount = 20000;
  std::vector<void*> blocks;
  std::set<std::uintptr_t> chunks;
  for (std::size_t i = 0; i < kCount; ++i) {
    blocks.push_back(platform::pool::allocate(kSize));
    chunks.insert(reinterpret_cast<std::uintptr_t>(blocks.back()) >> 16);  // 64 KiB chunks
  }
  EXPECT_LE(chunks.size(), kCount * kSize / (60 * 1024) + 2);
  for (void* p : blocks) platform::pool::release(p, kSize);
  // Made again after all were freed, they take the same chunks.
  std::set<std::uintptr_t> again;
  for (std::size_t i = 0; i < kCount; ++i) {
    blocks[i] = platform::pool::allocate(kSize);
    again.insert(reinterpret_cast<std::uintptr_t>(blocks[i]) >> 16);
  }
  EXPECT_EQ(again, chunks);
  for (void* p : blocks) platform::pool::release(p, kSize);
#endif
}

}  // namespace

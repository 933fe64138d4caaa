#include "platform/base/SlotMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::SlotId;
using platform::SlotMap;

TEST(SlotMap, ErasedHandlesFindNothingEvenWhenTheSlotIsReused) {
  SlotMap<std::string> map;
  const SlotId a = map.insert();
  map[a.slot] = "first";
  const SlotId b = map.insert();
  map[b.slot] = "second";
  ASSERT_NE(map.find(a), nullptr);
  EXPECT_EQ(*map.find(a), "first");

  EXPECT_EQ(map.erase(a.slot), "first");  // the old value is handed back
  EXPECT_EQ(map.find(a), nullptr);
  EXPECT_FALSE(map.isLive(a.slot));
  EXPECT_EQ(map.size(), 1u);

  const SlotId c = map.insert();  // last freed, first reused
  EXPECT_EQ(c.slot, a.slot);
  EXPECT_NE(c.generation, a.generation);
  EXPECT_EQ(map[c.slot], "");  // erase left a fresh value behind
  EXPECT_EQ(map.find(a), nullptr);
  EXPECT_NE(map.find(c), nullptr);
  EXPECT_EQ(map.idOf(c.slot), c);
}

TEST(SlotMap, HandlesThatNeverNamedAnEntryFindNothing) {
  SlotMap<int> map;
  EXPECT_EQ(map.find(SlotId{}), nullptr);
  EXPECT_EQ(map.find(SlotId{7, 1}), nullptr);  // past the end
  const SlotId a = map.insert();
  EXPECT_TRUE(static_cast<bool>(a));
  EXPECT_FALSE(static_cast<bool>(SlotId{}));
  EXPECT_EQ(map.find(SlotId{a.slot, 0}), nullptr);
}

TEST(SlotMap, APinFindsItsEntryUntilItIsErased) {
  SlotMap<int> map;
  const SlotId a = map.insert();
  map[a.slot] = 5;
  const auto pin = map.pin(a);
  ASSERT_NE(SlotMap<int>::find(pin), nullptr);
  EXPECT_EQ(*SlotMap<int>::find(pin), 5);
  EXPECT_EQ(pin.id(), a);
  for (int i = 0; i < 1000; ++i) map.insert();  // growth does not move it
  EXPECT_EQ(SlotMap<int>::find(pin), map.find(a));

  map.erase(a.slot);
  const SlotId b = map.insert();
  ASSERT_EQ(b.slot, a.slot);
  EXPECT_FALSE(SlotMap<int>::contains(pin));
  EXPECT_FALSE(SlotMap<int>::contains(map.pin(a)));  // a stale handle pins nothing
  EXPECT_TRUE(SlotMap<int>::contains(map.pin(b)));
  EXPECT_FALSE(SlotMap<int>::contains(SlotMap<int>::Pin{}));
}

// A reference to an entry is held while many more are added: the scheduler resumes a
// sequence in place while it starts others.
TEST(SlotMap, EntriesStayInPlaceWhileTheTableGrows) {
  SlotMap<std::unique_ptr<int>> map;
  const SlotId first = map.insert();
  std::unique_ptr<int>& held = map[first.slot];
  held = std::make_unique<int>(42);
  std::vector<SlotId> more;
  for (int i = 0; i < 5000; ++i) {
    more.push_back(map.insert());
    map[more.back().slot] = std::make_unique<int>(i);
  }
  EXPECT_EQ(&held, map.find(first));
  EXPECT_EQ(*held, 42);
  EXPECT_EQ(map.size(), 5001u);

  int seen = 0;
  long long sum = 0;
  for (std::size_t i = 0; i < more.size(); i += 2) map.erase(more[i].slot);
  map.forEachLive([&](std::uint32_t, std::unique_ptr<int>& v) {
    ++seen;
    sum += *v;
  });
  EXPECT_EQ(seen, 2501);
  long long expected = 42;
  for (int i = 1; i < 5000; i += 2) expected += i;
  EXPECT_EQ(sum, expected);
}

}  // namespace

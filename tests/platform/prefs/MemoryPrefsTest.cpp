/*
 * Checks the in-memory preference store: reads fall back to a default, writes show up at once, and
 * a listener and a flush counter report activity. Each test starts with its own empty store.
 */
#include "platform/prefs/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::MemoryPrefs;

TEST(MemoryPrefs, AbsentIntReadsZero) {
  MemoryPrefs prefs;
  EXPECT_EQ(prefs.getInt("Cash"), 0);
  EXPECT_EQ(prefs.getInt("Cash", 7), 7);
  EXPECT_EQ(prefs.getFloat("G_Sound"), 0.0f);
  // Reading with a default does not create the key.
  EXPECT_FALSE(prefs.hasKey("Cash"));
}

TEST(MemoryPrefs, WritesAreVisibleAtOnce) {
  MemoryPrefs prefs;
  prefs.setInt("Cash", 250);
  prefs.setFloat("G_Music", 0.25f);
  EXPECT_EQ(prefs.getInt("Cash"), 250);
  EXPECT_EQ(prefs.getFloat("G_Music"), 0.25f);
  prefs.setInt("Cash", -3);
  EXPECT_EQ(prefs.getInt("Cash"), -3);
  EXPECT_TRUE(prefs.hasKey("Cash"));
  // Three writes went to two keys; overwriting adds no entry.
  EXPECT_EQ(prefs.size(), 2u);
}

TEST(MemoryPrefs, KindsAreKeptApart) {
  MemoryPrefs prefs;
  prefs.setFloat("k", 1.5f);
  EXPECT_TRUE(prefs.hasKey("k"));
  EXPECT_EQ(prefs.getInt("k"), 0);
  EXPECT_EQ(prefs.getInt("k", 9), 9);
  // A key holds one value of one kind, so this write replaces the float, and getFloat then returns
  // its default.
  prefs.setInt("k", 4);
  EXPECT_EQ(prefs.getInt("k"), 4);
  EXPECT_EQ(prefs.getFloat("k", -1.0f), -1.0f);
}

TEST(MemoryPrefs, ListenerSeesEveryWrite) {
  MemoryPrefs prefs;
  std::vector<std::tuple<std::string, double, bool>> seen;
  prefs.setWriteListener([&](std::string_view key, double value, bool isFloat) {
    seen.emplace_back(std::string(key), value, isFloat);
  });
  prefs.setInt("a", 1);
  // Writing an unchanged value still notifies the listener.
  prefs.setInt("a", 1);
  prefs.setFloat("b", 0.5f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_tuple(std::string("a"), 1.0, false));
  EXPECT_EQ(seen[1], std::make_tuple(std::string("a"), 1.0, false));
  EXPECT_EQ(seen[2], std::make_tuple(std::string("b"), 0.5, true));
}

TEST(MemoryPrefs, FlushIsCounted) {
  MemoryPrefs prefs;
  EXPECT_EQ(prefs.flushCount(), 0u);
  prefs.flush();
  EXPECT_EQ(prefs.flushCount(), 1u);
}

}  // namespace

#include "platform/core/GameObject.h"
#include "platform/core/NameTable.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Random acquires over a vocabulary large enough to grow the probe table several
// times, so runs collide and wrap: every text keeps its one entry through the growth.
TEST(NameTable, SharesEqualTextsThroughGrowth) {
  NameTable table;
  std::mt19937 rng(7);
  std::map<std::string, NameTable::Name*> seen;
  for (int step = 0; step < 20000; ++step) {
    const std::string text = "n" + std::to_string(rng() % 997);
    NameTable::Name* n = table.acquire(text);
    ASSERT_EQ(n->text, text);
    auto [it, fresh] = seen.emplace(text, n);
    if (!fresh) {
      ASSERT_EQ(it->second, n) << text;
    }
  }
  EXPECT_EQ(table.size(), seen.size());
}

// A reference taken from name() stays good after the object is renamed and after the
// last object of that name is destroyed, and it keeps its text while new names are made
// (which would reuse the memory of a freed entry).
TEST(NameTable, NameReferencesOutliveRenamesAndDestruction) {
  World world;
  GameObject* a = world.createObject("Lone");
  const std::string& first = a->name();
  a->setName("Gone");
  const std::string& second = a->name();
  world.destroy(a);
  world.step();
  for (int i = 0; i < 8; ++i) world.createObject("Mist " + std::to_string(i));
  EXPECT_EQ(first, "Lone");
  EXPECT_EQ(second, "Gone");
  EXPECT_EQ(&world.createObject("Lone")->name(), &first);
}

TEST(NameTable, ObjectsShareAndRenameTheirNames) {
  World world;
  GameObject* a = world.createObject("Wolf");
  GameObject* b = world.createObject("Wolf");
  EXPECT_EQ(&a->name(), &b->name());
  b->setName("Wolf 2");
  EXPECT_EQ(a->name(), "Wolf");
  EXPECT_EQ(b->name(), "Wolf 2");
  EXPECT_EQ(world.find("Wolf 2"), b);
  world.destroy(a);
  world.step();
  b->setName("Wolf");
  EXPECT_EQ(b->name(), "Wolf");
  EXPECT_EQ(world.find("Wolf"), b);
}

}  // namespace

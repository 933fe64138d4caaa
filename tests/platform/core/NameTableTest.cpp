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

// Random acquires and releases over a small vocabulary, so runs of the probe table
// collide, wrap and are shifted back often: every live entry must still be found, and
// equal texts must share one entry.
TEST(NameTable, SharesEqualTextsAndFindsEveryEntryThroughRandomReleases) {
  NameTable table;
  std::mt19937 rng(7);
  std::vector<NameTable::Name*> held;
  std::map<std::string, int> users;
  for (int step = 0; step < 20000; ++step) {
    if (held.empty() || (held.size() < 40 && rng() % 2 == 0)) {
      const std::string text = "n" + std::to_string(rng() % 97);
      NameTable::Name* n = table.acquire(text);
      ASSERT_EQ(n->text, text);
      held.push_back(n);
      ++users[text];
    } else {
      const std::size_t at = rng() % held.size();
      const std::string text = held[at]->text;
      table.release(held[at]);
      held[at] = held.back();
      held.pop_back();
      if (--users[text] == 0) users.erase(text);
    }
    if (step % 500 == 0) {
      ASSERT_EQ(table.size(), users.size());
      for (const auto& [text, count] : users) {
        NameTable::Name* again = table.acquire(text);
        EXPECT_EQ(again->users, static_cast<std::uint32_t>(count + 1)) << text;
        table.release(again);
      }
    }
  }
  for (NameTable::Name* n : held) table.release(n);
  EXPECT_EQ(table.size(), 0u);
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

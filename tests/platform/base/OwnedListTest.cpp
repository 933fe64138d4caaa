#include "platform/base/OwnedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::OwnedList;

// Records its destruction, and what the list held at that moment.
struct Noted {
  Noted(std::string n, std::vector<std::string>& into, const OwnedList<Noted>* owner)
      : name(std::move(n)), log(into), list(owner) {}
  ~Noted() { log.push_back(name + "@" + std::to_string(list ? list->size() : 0)); }
  std::string name;
  std::vector<std::string>& log;
  const OwnedList<Noted>* list;
};

TEST(OwnedList, GrowsPastItsInlineElementKeepingOrderAndOwnership) {
  std::vector<std::string> log;
  {
    OwnedList<Noted> list;
    EXPECT_TRUE(list.empty());
    for (const char* n : {"a", "b", "c", "d", "e"}) {
      list.push_back(std::make_unique<Noted>(n, log, &list));
      EXPECT_EQ(list.back()->name, n);
    }
    ASSERT_EQ(list.size(), 5u);
    std::string seen;
    for (const auto& p : list) seen += p->name;
    EXPECT_EQ(seen, "abcde");
    EXPECT_TRUE(log.empty());  // moving to a larger block destroys nothing

    // Erasing shifts the rest down; the element dies after it left the list.
    auto next = list.erase(list.begin() + 1);
    EXPECT_EQ((*next)->name, "c");
    EXPECT_EQ(log, (std::vector<std::string>{"b@4"}));
    list.pop_back();
    EXPECT_EQ(log.back(), "e@3");
  }
  // The owner goes last first, each element seeing the list without itself.
  EXPECT_EQ(log, (std::vector<std::string>{"b@4", "e@3", "d@2", "c@1", "a@0"}));
}

TEST(OwnedList, TheSingleElementCanBeErasedAndReplacedInPlace) {
  std::vector<std::string> log;
  OwnedList<Noted> list;
  list.push_back(std::make_unique<Noted>("only", log, &list));
  const auto after = list.erase(list.begin());
  EXPECT_EQ(after, list.end());
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"only@0"}));
  list.push_back(std::make_unique<Noted>("again", log, &list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->name, "again");
}

}  // namespace

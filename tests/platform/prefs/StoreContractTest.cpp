// One table of reads and writes, run against every preferences store: the in-memory
// store, the SQLite store on a temporary file, and the store a world uses when it is
// handed none. They must agree on every read, so the game behaves the same in tests,
// in tools and in play.

#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsService.h"
#include "platform/prefs/SqlitePrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsTestSupport.h"

namespace {

using platform::Prefs;

struct MemoryStore {
  static constexpr const char* kName = "Memory";
  platform::MemoryPrefs prefs;
  Prefs& store() { return prefs; }
};

struct SqliteStore {
  static constexpr const char* kName = "Sqlite";
  prefs_test::TempDir dir;
  platform::SqlitePrefs prefs{dir / "prefs.db"};
  Prefs& store() { return prefs; }
};

// What a component's prefs() reads in a world nobody handed a store.
struct WorldNullStore {
  static constexpr const char* kName = "WorldWithoutStore";
  platform::World world;
  Prefs& store() { return world.system<platform::PrefsService>().store(); }
};

using Value = std::variant<std::int32_t, float>;

struct Write {
  std::string key;
  Value value;
};

// A read of `key`, as an integer or a float by the kind of the caller's default `as`,
// and what it must give.
struct Read {
  std::string key;
  Value as;
  Value expected;
  bool present;
};

struct Case {
  const char* name;
  std::vector<Write> writes;
  std::vector<Read> reads;
};

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"absent keys read the default",
       {},
       {{"Coins", 0, 0, false}, {"Coins", 7, 7, false}, {"G_Sound", 0.0f, 0.0f, false},
        {"G_Sound", 0.5f, 0.5f, false}}},
      {"an integer reads back",
       {{"Coins", 250}},
       {{"Coins", 0, 250, true}, {"Coins", 9, 250, true}}},
      {"a float reads back exactly",
       {{"G_Music", 0.25f}, {"Tiny", 1e-40f}, {"Neg", -1.5f}},
       {{"G_Music", 0.0f, 0.25f, true}, {"Tiny", 0.0f, 1e-40f, true}, {"Neg", 9.0f, -1.5f, true}}},
      {"the last write wins",
       {{"Level_Number", 2}, {"Level_Number", 3}, {"Level_Number", -3}},
       {{"Level_Number", 0, -3, true}}},
      {"the integer extremes",
       {{"Max", kIntMax}, {"Min", kIntMin}},
       {{"Max", 0, kIntMax, true}, {"Min", 0, kIntMin, true}}},
      // A float key is not an integer: no truncated value, the caller's default.
      {"a float key read as an integer gives the default",
       {{"G_Sound", 2.75f}},
       {{"G_Sound", 0, 0, true}, {"G_Sound", -1, -1, true}, {"G_Sound", 0.0f, 2.75f, true}}},
      {"an integer key read as a float gives the default",
       {{"Coins", 4}},
       {{"Coins", 0.0f, 0.0f, true}, {"Coins", -1.0f, -1.0f, true}, {"Coins", 0, 4, true}}},
      {"writing the other kind replaces the key's kind",
       {{"k", 1.5f}, {"k", 4}, {"j", 4}, {"j", 0.5f}},
       {{"k", 0, 4, true}, {"k", -1.0f, -1.0f, true}, {"j", 0.0f, 0.5f, true},
        {"j", 8, 8, true}}},
      {"keys are taken literally",
       {{"it's", 1}, {"Größe", 2}, {"a; DROP TABLE prefs; --", 3}, {"", 4}, {"%_", 5}},
       {{"it's", 0, 1, true}, {"Größe", 0, 2, true}, {"a; DROP TABLE prefs; --", 0, 3, true},
        {"", 0, 4, true}, {"%_", 0, 5, true}, {"%", 0, 0, false}, {"its", 0, 0, false}}},
      {"keys differ by case",
       {{"coins", 1}, {"Coins", 2}},
       {{"coins", 0, 1, true}, {"Coins", 0, 2, true}, {"COINS", 0, 0, false}}},
  };
  return table;
}

template <class Store>
class StoreContract : public ::testing::Test {
 protected:
  void SetUp() override { platform::log::clear(); }
  Store fixture;
};

struct StoreName {
  template <class Store>
  static std::string GetName(int) {
    return Store::kName;
  }
};

using Stores = ::testing::Types<MemoryStore, SqliteStore, WorldNullStore>;
TYPED_TEST_SUITE(StoreContract, Stores, StoreName);

void checkReads(Prefs& prefs, const Case& c, const char* when) {
  for (const Read& r : c.reads) {
    SCOPED_TRACE(testing::Message() << c.name << " (" << when << "), key \"" << r.key << "\"");
    EXPECT_EQ(prefs.hasKey(r.key), r.present);
    if (const auto* def = std::get_if<std::int32_t>(&r.as)) {
      EXPECT_EQ(prefs.getInt(r.key, *def), std::get<std::int32_t>(r.expected));
      if (*def == 0) {
        EXPECT_EQ(prefs.getInt(r.key), std::get<std::int32_t>(r.expected));
      }
    } else {
      const float got = prefs.getFloat(r.key, std::get<float>(r.as));
      const float want = std::get<float>(r.expected);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
          << got << " != " << want;
    }
  }
}

TYPED_TEST(StoreContract, ReadsAfterWrites) {
  for (const Case& c : cases()) {
    TypeParam fresh;
    Prefs& prefs = fresh.store();
    for (const Write& w : c.writes) {
      if (const auto* i = std::get_if<std::int32_t>(&w.value))
        prefs.setInt(w.key, *i);
      else
        prefs.setFloat(w.key, std::get<float>(w.value));
    }
    checkReads(prefs, c, "before flush");
    prefs.flush();
    checkReads(prefs, c, "after flush");
  }
  EXPECT_TRUE(prefs_test::prefsWarnings().empty()) << TypeParam::kName;
}

TYPED_TEST(StoreContract, EveryWriteReachesTheListener) {
  Prefs& prefs = this->fixture.store();
  std::vector<std::string> seen;
  prefs.setWriteListener([&](std::string_view key, double value, bool isFloat) {
    seen.push_back(std::string(key) + (isFloat ? " f " : " i ") + std::to_string(value));
  });
  prefs.setInt("Coins", 5);
  prefs.setInt("Coins", 5);  // a repeated value is still a write
  prefs.setFloat("G_Sound", 0.5f);
  const std::vector<std::string> expected = {"Coins i 5.000000", "Coins i 5.000000",
                                             "G_Sound f 0.500000"};
  EXPECT_EQ(seen, expected);
}

// A replay writes the starting store down and compares the final one: every store lists
// the same keys, sorted, whatever order they were written in.
TYPED_TEST(StoreContract, ContentsListEveryKeySortedWithItsKindAndLatestValue) {
  Prefs& prefs = this->fixture.store();
  prefs.setInt("Level_Number", 2);
  prefs.setFloat("G_Sound", 0.25f);
  prefs.setInt("Coins", 50);
  prefs.setInt("G_Sound", 1);  // the other kind replaces the key's
  prefs.setInt("Level_Number", 3);
  prefs.setFloat("A", -1.5f);
  const std::vector<platform::PrefItem> expected = {
      {"A", true, 0, -1.5f}, {"Coins", false, 50, 0.0f}, {"G_Sound", false, 1, 0.0f}, {"Level_Number", false, 3, 0.0f}};
  EXPECT_EQ(prefs.contents(), expected);
}

}  // namespace

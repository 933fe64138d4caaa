// The SQLite store in normal use: fresh store, round trips across reopen, literal keys,
// the write listener, the stored layout, flush and the default path.

#include "platform/prefs/SqlitePrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/prefs/PrefsTestSupport.h"

namespace {

using platform::SqlitePrefs;
using OpenState = platform::SqlitePrefs::OpenState;
using prefs_test::RawDb;
using prefs_test::TempDir;

// The log is cleared before each test so that warning checks see only what that test caused. Every
// test works in its own TempDir.
class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::log::clear(); }
  TempDir dir;
  // Members initialise in declaration order and this path reads dir, so dir must stay declared
  // above it.
  std::filesystem::path file = dir / "prefs.db";
};

TEST_F(SqlitePrefsTest, FreshStoreInNewFolderReadsZero) {
  // The parent folders are named but not created here, so opening the store has to make them.
  const auto nested = dir / "a" / "b" / "prefs.db";
  SqlitePrefs prefs(nested);
  EXPECT_EQ(prefs.openState(), OpenState::Fresh);
  EXPECT_TRUE(prefs.persisting());
  EXPECT_EQ(prefs.getInt("Level_Number"), 0);
  EXPECT_EQ(prefs.getInt("Level_Number", 5), 5);
  // The two reads above must not create the key: a default is handed back to the caller, not
  // stored.
  EXPECT_FALSE(prefs.hasKey("Level_Number"));
  EXPECT_TRUE(std::filesystem::is_regular_file(nested));
  EXPECT_TRUE(prefs_test::prefsWarnings().empty());
}

TEST_F(SqlitePrefsTest, EmptyFileIsAFreshStore) {
  // A zero-byte file is a valid empty database to SQLite, so it must not be taken for a corrupt
  // one and moved aside.
  prefs_test::writeBytes(file, "");
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.openState(), OpenState::Fresh);
  EXPECT_TRUE(prefs.movedAsidePath().empty());
  EXPECT_TRUE(prefs_test::prefsWarnings().empty());
}

TEST_F(SqlitePrefsTest, IntsAndFloatsSurviveReopen) {
  const std::vector<std::int32_t> ints = {0, 1, -1, 10, std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min()};
  const std::vector<float> floats = {0.1f,
                                     -0.0f,
                                     1e-40f,  // subnormal
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  {
    SqlitePrefs prefs(file);
    for (std::size_t i = 0; i < ints.size(); ++i) prefs.setInt(prefs_test::numbered("i", i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      prefs.setFloat(prefs_test::numbered("f", i), floats[i]);
    }
    // SQLite turns a NaN bound as a double into NULL, so NaN cannot be presumed to survive the way
    // the other floats do. It has its own key because it never compares equal to itself.
    prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(prefs.persisting());
  }
  // The first store was destroyed at the end of the block above, so everything read from here on
  // comes from the file.
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.openState(), OpenState::Opened);
  // 6 ints, 7 floats and the NaN make 14 keys.
  EXPECT_EQ(prefs.size(), ints.size() + floats.size() + 1);
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(prefs.getInt(prefs_test::numbered("i", i)), ints[i]) << i;
  }
  for (std::size_t i = 0; i < floats.size(); ++i) {
    // Bits are compared because == would accept 0.0f in place of -0.0f, and a rounded neighbour of
    // 0.1f should fail as well.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.getFloat(prefs_test::numbered("f", i))),
              std::bit_cast<std::uint32_t>(floats[i]))
        << i;
  }
  EXPECT_TRUE(std::isnan(prefs.getFloat("nan")));
  EXPECT_TRUE(prefs_test::prefsWarnings().empty());
}

TEST_F(SqlitePrefsTest, OverwritesAndKindChangesSurviveReopen) {
  {
    SqlitePrefs prefs(file);
    prefs.setInt("Cash", 100);
    prefs.setInt("Cash", 40);
    // "k" goes from float to int and "j" from int to float, so both directions of a kind change
    // are covered.
    prefs.setFloat("k", 2.5f);
    prefs.setInt("k", 3);
    prefs.setInt("j", 3);
    prefs.setFloat("j", 0.75f);
  }
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.getInt("Cash"), 40);
  EXPECT_EQ(prefs.getInt("k"), 3);
  // A key read as the other kind counts as missing: "k" now holds int 3, and getFloat returns the
  // caller's -1 instead of converting it to 3.0.
  EXPECT_EQ(prefs.getFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(prefs.getFloat("j"), 0.75f);
  EXPECT_EQ(prefs.getInt("j", -1), -1);
  // Six writes leave three rows, so an overwrite replaces the row even when the kind changes.
  EXPECT_EQ(RawDb(file).integer("SELECT count(*) FROM prefs"), 3);
}

TEST_F(SqlitePrefsTest, KeysWithQuotesAndSqlAreStoredLiterally) {
  // The key with a NUL is built with an explicit length, 3 + 1 + 6 = 10, since the plain
  // constructor would stop at the NUL. The empty key is a legal key too.
  const std::vector<std::string> keys = {
      "it's",
      "say \"hi\"",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "%_*?[]\\",
      "",
      " leading and trailing ",
      "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",  // UTF-8 text
      std::string("nul\0inside", 10),
      std::string(2000, 'x'),
  };
  {
    SqlitePrefs prefs(file);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Values start at 1, because a missing key reads as 0 and would otherwise look like the
      // first entry.
      prefs.setInt(keys[i], static_cast<std::int32_t>(i) + 1);
    }
  }
  {
    RawDb raw(file);
    // A full count shows that no two keys were merged and that the DELETE text inside a key was
    // not run.
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), static_cast<long long>(keys.size()));
    EXPECT_EQ(raw.integer("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 1);
    // SQL doubles a quote inside a literal, so this looks up the first key, "it's", whose value is
    // 0 + 1.
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'it''s'"), "1");
  }
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.openState(), OpenState::Opened);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(prefs.getInt(keys[i]), static_cast<std::int32_t>(i) + 1) << i;
  }
  EXPECT_FALSE(prefs.hasKey("nul"));  // the key with a NUL in it is kept whole
}

TEST_F(SqlitePrefsTest, WriteListenerIsCalledOnEveryWrite) {
  SqlitePrefs prefs(file);
  std::vector<std::tuple<std::string, double, bool>> seen;
  // Ints and floats both arrive as double, with isFloat telling them apart. The key is a view, so
  // it is copied before being kept past the call.
  prefs.setWriteListener([&](std::string_view key, double value, bool isFloat) {
    // The write is already visible when the listener runs.
    EXPECT_TRUE(prefs.hasKey(key));
    seen.emplace_back(std::string(key), value, isFloat);
  });
  prefs.setInt("Music", 1);
  // Writing the same value again is still reported; the listener is not a change filter.
  prefs.setInt("Music", 1);
  prefs.setFloat("G_Music", 0.5f);
  // A fatal check, because the lines below index seen and would read past its end if a call were
  // missing.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_tuple(std::string("Music"), 1.0, false));
  EXPECT_EQ(seen[1], std::make_tuple(std::string("Music"), 1.0, false));
  EXPECT_EQ(seen[2], std::make_tuple(std::string("G_Music"), 0.5, true));
}

TEST_F(SqlitePrefsTest, StoredLayoutIsOneTableInWalMode) {
  {
    SqlitePrefs prefs(file);
    prefs.setInt("Cash", 5);
    prefs.setFloat("G_Sound", 0.5f);
  }
  RawDb raw(file);
  EXPECT_EQ(raw.integer("PRAGMA user_version"), SqlitePrefs::kSchemaVersion);
  // WAL mode is recorded in the database file, so this second connection sees it after the store
  // has closed.
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
  // kind holds the preference's type as text, while typeof shows the storage class SQLite really
  // used. 0.5 is exact in binary, so it prints without stray digits.
  EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Cash|int|integer|5", "G_Sound|float|real|0.5"}));
  EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
}

TEST_F(SqlitePrefsTest, FlushCheckpointsTheWalIntoTheFile) {
  SqlitePrefs prefs(file);
  prefs.setInt("Level_Number", 4);
  prefs.flush();
  prefs.flush();  // nothing to do the second time
  // An immutable read ignores the WAL: it sees only what the checkpoint put in the file.
  const std::string uri = "file:" + file.string() + "?immutable=1";
  // The URI flag is needed for the immutable parameter to be parsed. prefs is still open here, so
  // a checkpoint made on closing cannot account for the value.
  RawDb raw(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'Level_Number'"), "4");
}

TEST(SqlitePrefsPath, DefaultPathFollowsXdgDataHome) {
  // The value is copied because a later setenv may invalidate the pointer from getenv. nullopt
  // keeps "unset" distinct from "set but empty".
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");

  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(SqlitePrefs::defaultPath(), std::filesystem::path("/data/xdg/horse-game/prefs.db"));
  ::setenv("HOME", "/home/rider", 1);
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is ignored, and the path falls back to .local/share under HOME, just
  // as when the variable is unset.
  EXPECT_EQ(SqlitePrefs::defaultPath(),
            std::filesystem::path("/home/rider/.local/share/horse-game/prefs.db"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SqlitePrefs::defaultPath(),
            std::filesystem::path("/home/rider/.local/share/horse-game/prefs.db"));

  // The environment is shared by the whole process, so later tests would see the changes. The
  // checks above are EXPECT and not ASSERT, so a failure still reaches this restore.
  if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (home) ::setenv("HOME", home->c_str(), 1); else ::unsetenv("HOME");
}

TEST(SqlitePrefsPath, OpenStateNames) {
  EXPECT_EQ(platform::toString(OpenState::Fresh), "fresh");
  EXPECT_EQ(platform::toString(OpenState::Opened), "opened");
  EXPECT_EQ(platform::toString(OpenState::RecoveredFromCorrupt), "recovered-from-corrupt");
  EXPECT_EQ(platform::toString(OpenState::ReadOnlyNewerSchema), "read-only-newer-schema");
  EXPECT_EQ(platform::toString(OpenState::MemoryOnlyAfterError), "memory-only-after-error");
}

}  // namespace

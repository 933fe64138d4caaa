// The SQLite store given bad input: corrupt, truncated and damaged files, a newer schema,
// a read-only file, a folder that cannot be created and a disk that fills up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PrefsTestSupport.h"
#include "platform/prefs/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePrefs;
using OpenState = platform::SqlitePrefs::OpenState;
using prefs_test::RawDb;
using prefs_test::TempDir;

class SqlitePrefsFault : public ::testing::Test {
 protected:
  void SetUp() override { platform::log::clear(); }

  // A real store with `count` keys, closed (so its WAL is checkpointed and gone).
  void makeStore(int count) {
    SqlitePrefs prefs(file);
    for (int i = 0; i < count; ++i) prefs.setInt("levels_2_" + std::to_string(i), i);
    prefs.setFloat("G_Music", 0.5f);
  }

  // The store recovered from bad bytes: aside file kept whole, one warning naming both
  // files, and an empty, working store at the original path.
  void expectRecovered(const std::string& badBytes) {
    std::string asideName;
    {
      SqlitePrefs prefs(file);
      EXPECT_EQ(prefs.openState(), OpenState::RecoveredFromCorrupt);
      EXPECT_TRUE(prefs.persisting());
      EXPECT_EQ(prefs.size(), 0u);
      EXPECT_EQ(prefs.getInt("levels_2_1"), 0);
      const fs::path aside = prefs.movedAsidePath();
      asideName = aside.filename().string();
      EXPECT_EQ(aside.parent_path(), file.parent_path());
      EXPECT_EQ(asideName.rfind("prefs.db.corrupt-", 0), 0u) << asideName;
      EXPECT_EQ(prefs_test::readBytes(aside), badBytes);
      const auto warnings = prefs_test::prefsWarnings();
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
      prefs.setInt("Cash", 12);
    }
    SqlitePrefs again(file);
    EXPECT_EQ(again.openState(), OpenState::Opened);
    EXPECT_EQ(again.getInt("Cash"), 12);
    EXPECT_TRUE(fs::exists(dir / asideName)) << "the bad file is kept";
  }

  TempDir dir;
  fs::path file = dir / "prefs.db";
};

TEST_F(SqlitePrefsFault, RandomBytesAreMovedAside) {
  const std::string junk = prefs_test::randomBytes(16384, 7);
  prefs_test::writeBytes(file, junk);
  expectRecovered(junk);
}

TEST_F(SqlitePrefsFault, ShortTextFileIsMovedAside) {
  prefs_test::writeBytes(file, "Cash=100\n");
  expectRecovered("Cash=100\n");
}

TEST_F(SqlitePrefsFault, TruncatedStoreIsMovedAside) {
  makeStore(3000);
  const auto size = fs::file_size(file);
  ASSERT_GT(size, 8u * 4096u);
  fs::resize_file(file, size / 2);
  expectRecovered(prefs_test::readBytes(file));
}

TEST_F(SqlitePrefsFault, StoreFailingIntegrityCheckIsMovedAside) {
  makeStore(3000);
  const auto pageSize = static_cast<std::size_t>(RawDb(file).integer("PRAGMA page_size"));
  std::string bytes = prefs_test::readBytes(file);
  const std::size_t pages = bytes.size() / pageSize;
  ASSERT_GT(pages, 4u);
  // Scramble a b-tree page in the middle; the header (page 1) stays readable.
  const std::string junk = prefs_test::randomBytes(pageSize, 3);
  std::copy(junk.begin(), junk.end(), bytes.begin() + static_cast<std::ptrdiff_t>((pages / 2) * pageSize));
  prefs_test::writeBytes(file, bytes);
  expectRecovered(bytes);
}

TEST_F(SqlitePrefsFault, StaleWalOfACorruptFileGoesAsideWithIt) {
  const std::string junk = prefs_test::randomBytes(8192, 11);
  const std::string walJunk = prefs_test::randomBytes(5000, 12);
  prefs_test::writeBytes(file, junk);
  prefs_test::writeBytes(prefs_test::withSuffix(file, "-wal"), walJunk);
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.openState(), OpenState::RecoveredFromCorrupt);
  EXPECT_EQ(prefs_test::readBytes(prefs_test::withSuffix(prefs.movedAsidePath(), "-wal")), walJunk);
}

TEST_F(SqlitePrefsFault, UnknownTableLayoutIsMovedAside) {
  {
    RawDb raw(file);
    raw.exec("CREATE TABLE prefs (name TEXT, number INTEGER)");
    raw.exec("INSERT INTO prefs VALUES ('Cash', 5)");
    raw.exec("PRAGMA user_version = 1");
  }
  const std::string bytes = prefs_test::readBytes(file);
  expectRecovered(bytes);
}

TEST_F(SqlitePrefsFault, NewerSchemaIsLoadedButNeverWritten) {
  makeStore(50);
  RawDb(file).exec("PRAGMA user_version = " + std::to_string(SqlitePrefs::kSchemaVersion + 1));
  const std::string before = prefs_test::readBytes(file);
  {
    SqlitePrefs prefs(file);
    EXPECT_EQ(prefs.openState(), OpenState::ReadOnlyNewerSchema);
    EXPECT_FALSE(prefs.persisting());
    EXPECT_EQ(prefs.getInt("levels_2_7"), 7);
    EXPECT_EQ(prefs.getFloat("G_Music"), 0.5f);
    int heard = 0;
    prefs.setWriteListener([&](std::string_view, double, bool) { ++heard; });
    for (int i = 0; i < 100; ++i) prefs.setInt("levels_2_7", 1000 + i);
    prefs.setInt("NewKey", 3);
    EXPECT_EQ(prefs.getInt("levels_2_7"), 1099);
    EXPECT_EQ(prefs.getInt("NewKey"), 3);
    EXPECT_EQ(heard, 101);
    prefs.flush();
    const auto warnings = prefs_test::prefsWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("newer"), std::string::npos) << warnings[0];
  }
  EXPECT_EQ(prefs_test::readBytes(file), before) << "the newer store's file changed";
  const auto wal = prefs_test::withSuffix(file, "-wal");
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
  SqlitePrefs again(file);
  EXPECT_EQ(again.openState(), OpenState::ReadOnlyNewerSchema);
  EXPECT_EQ(again.getInt("levels_2_7"), 7);
  EXPECT_FALSE(again.hasKey("NewKey"));
}

TEST_F(SqlitePrefsFault, NewerSchemaWithAnotherLayoutRunsEmptyInMemory) {
  {
    RawDb raw(file);
    raw.exec("CREATE TABLE settings (k TEXT PRIMARY KEY, v BLOB)");
    raw.exec("INSERT INTO settings VALUES ('Cash', x'01')");
    raw.exec("PRAGMA user_version = 9");
  }
  const std::string before = prefs_test::readBytes(file);
  {
    SqlitePrefs prefs(file);
    EXPECT_EQ(prefs.openState(), OpenState::ReadOnlyNewerSchema);
    EXPECT_EQ(prefs.size(), 0u);
    prefs.setInt("Cash", 4);
    EXPECT_EQ(prefs.getInt("Cash"), 4);
    EXPECT_EQ(prefs_test::prefsWarnings().size(), 1u);
  }
  EXPECT_EQ(prefs_test::readBytes(file), before);
}

TEST_F(SqlitePrefsFault, FolderThatCannotBeCreatedRunsInMemory) {
  prefs_test::writeBytes(dir / "blocker", "a file where a folder should be");
  SqlitePrefs prefs(dir / "blocker" / "sub" / "prefs.db");
  EXPECT_EQ(prefs.openState(), OpenState::MemoryOnlyAfterError);
  EXPECT_FALSE(prefs.persisting());
  for (int i = 0; i < 300; ++i) prefs.setInt("Cash", i);
  EXPECT_EQ(prefs.getInt("Cash"), 299);
  prefs.flush();
  EXPECT_EQ(prefs_test::prefsWarnings().size(), 1u);
}

// A read-only store file. chmod alone does not stop root, so when the tests run as root
// the child process first drops to the unprivileged "nobody" user (65534), for whom the
// 0444 file really is unwritable. Run as any other user, chmod is enough.
class SqlitePrefsReadOnly : public SqlitePrefsFault, public ::testing::WithParamInterface<bool> {};

TEST_P(SqlitePrefsReadOnly, FileIsLoadedAndWritesStayInMemory) {
  const bool folderWritable = GetParam();
  makeStore(20);
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(file, readOnly);
  // With a writable folder SQLite can make its -shm file there; without, the store falls
  // back to an immutable read of the file.
  fs::permissions(dir.path(), folderWritable ? fs::perms::all
                                             : readOnly | fs::perms::owner_exec |
                                                   fs::perms::group_exec | fs::perms::others_exec);
  const std::string before = prefs_test::readBytes(file);

  const int code = prefs_test::runInChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
    if (::access(file.c_str(), R_OK) != 0) return 77;
    if (::access(file.c_str(), W_OK) == 0) return 78;  // could not make it read-only
    platform::log::clear();
    SqlitePrefs prefs(file);
    if (prefs.openState() != OpenState::MemoryOnlyAfterError) return 10;
    if (prefs.getInt("levels_2_5") != 5) return 11;  // the values are still loaded
    if (prefs.size() != 21) return 12;
    for (int i = 0; i < 500; ++i) prefs.setInt("levels_2_5", i);
    if (prefs.getInt("levels_2_5") != 499) return 13;
    prefs.flush();
    if (prefs_test::prefsWarnings().size() != 1) return 14;
    if (prefs.persisting()) return 15;
    return 0;
  });
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  if (code == 77 || code == 78) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(prefs_test::readBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Folder, SqlitePrefsReadOnly, ::testing::Values(true, false),
                         [](const auto& param) {
                           return param.param ? std::string("Writable") : std::string("ReadOnly");
                         });

// Disk full, for real and as root too: the child lowers its file-size limit
// (RLIMIT_FSIZE, which binds root as well) to the store's current size, so the WAL cannot
// grow. Every later write fails with an I/O error; the store logs once, keeps the values
// in memory and saves them all once the limit is lifted and flush() retries.
TEST_F(SqlitePrefsFault, FailedWritesAreLoggedOnceKeptAndRetried) {
  constexpr int kWrites = 2000;
  const std::string pad(150, 'p');
  const int code = prefs_test::runInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    platform::log::clear();
    SqlitePrefs prefs(file);
    for (int i = 0; i < 10; ++i) prefs.setInt("warm" + std::to_string(i), i);
    if (!prefs.persisting()) return 10;
    std::error_code ec;
    const auto wal = prefs_test::withSuffix(file, "-wal");
    const auto limit = std::max(fs::file_size(file, ec), fs::file_size(wal, ec));
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(limit);
    if (::setrlimit(RLIMIT_FSIZE, &tight) != 0) return 77;

    for (int i = 0; i < kWrites; ++i) prefs.setInt("full_" + pad + std::to_string(i), i);
    if (prefs.persisting()) return 11;
    if (prefs.pendingWrites() == 0) return 12;
    if (prefs_test::prefsWarnings().size() != 1) return 13;
    for (int i = 0; i < kWrites; ++i) {
      if (prefs.getInt("full_" + pad + std::to_string(i)) != i) return 14;
    }
    if (::setrlimit(RLIMIT_FSIZE, &old) != 0) return 15;
    prefs.flush();
    if (!prefs.persisting() || prefs.pendingWrites() != 0) return 16;
    if (!platform::log::contains("prefs: writes to store " + file.string() + " resumed; " +
                                 std::to_string(kWrites) + " kept changes saved")) {
      return 17;
    }
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "cannot lower RLIMIT_FSIZE here";
  ASSERT_EQ(code, 0);
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.openState(), OpenState::Opened);
  EXPECT_EQ(prefs.size(), static_cast<std::size_t>(kWrites) + 10);
  EXPECT_EQ(prefs.getInt("full_" + pad + "1999"), 1999);
  EXPECT_EQ(RawDb(file).text("PRAGMA integrity_check"), "ok");
}

// Failures that come and go: each spell is logged (warning, then info when writes
// resume) the first three times only.
TEST_F(SqlitePrefsFault, FlappingWriteFailuresAreLoggedThreeTimes) {
  const int code = prefs_test::runInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    platform::log::clear();
    SqlitePrefs prefs(file);
    prefs.setInt("warm", 1);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto wal = prefs_test::withSuffix(file, "-wal");
    for (int spell = 0; spell < 5; ++spell) {
      std::error_code ec;
      rlimit tight = old;
      tight.rlim_cur = static_cast<rlim_t>(std::max(fs::file_size(file, ec), fs::file_size(wal, ec)));
      if (::setrlimit(RLIMIT_FSIZE, &tight) != 0) return 77;
      for (int i = 0; i < 50; ++i) {
        prefs.setInt(prefs_test::numbered("spell" + std::to_string(spell) + "_" + std::string(200, 'x'),
                                          static_cast<std::size_t>(i)), i);
      }
      if (prefs.persisting()) return 10;
      if (::setrlimit(RLIMIT_FSIZE, &old) != 0) return 11;
      prefs.flush();
      if (!prefs.persisting()) return 12;
    }
    if (prefs_test::prefsWarnings().size() != 3) return 13;
    std::size_t resumed = 0;
    for (const auto& line : platform::log::lines()) {
      if (line.text.find("resumed") != std::string::npos) ++resumed;
    }
    if (resumed != 3) return 14;
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "cannot lower RLIMIT_FSIZE here";
  ASSERT_EQ(code, 0);
  SqlitePrefs prefs(file);
  EXPECT_EQ(prefs.size(), 1u + 5u * 50u);
}

}  // namespace

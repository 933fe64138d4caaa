/*
 * Keeps integer and float preferences in memory and mirrors writes to one SQLite file while that
 * file is usable. The constructor runs open(), which probes, checks and loads the file through
 * attempt() and then settles on a state. Reads are answered from the in-memory table; write()
 * updates that table first and the file second. After opening, a null `db` means the file is out
 * of use for this run, while `failing` with a live `db` means changed keys gather in `pending`
 * until retry() saves them in one transaction.
 */
#include "platform/prefs/SqlitePrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsTable.h"

namespace platform {

namespace fs = std::filesystem;
using prefs_detail::KeyHash;
using prefs_detail::PrefValue;

namespace {

// While writes fail, a retry is made on flush(), at destruction and every this many writes.
constexpr std::size_t kRetryEvery = 256;
// Write failures that come and go (a disk at the edge of full) are logged this many times.
constexpr std::size_t kLoggedFailureSpells = 3;
// Another process holding the write lock (a second game instance) is waited for this long.
constexpr int kBusyTimeoutMs = 1000;

// IF NOT EXISTS lets attempt() run this on a file that has the table but an older version number:
// its rows stay and just the version is raised.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    // Untyped on purpose: integers stay INTEGER, floats stay REAL. SQLite stores a NaN
    // float as NULL, which reads back as NaN.
    " value"
    ") WITHOUT ROWID";

// Kind and value are replaced together, so a key that changes from int to float cannot keep its
// old kind beside the new value, a pair load() would misread or skip.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Comparing the whole code would miss such variants.
bool isCorruptCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The connection's last error, with the OS error where one is behind it.
std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  if (db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)) {
    const int sys = sqlite3_system_errno(db);
    if (sys != 0) text += " (" + std::generic_category().message(sys) + ")";
  }
  return text;
}

// Log lines stay one line: SQLite's multi-line messages (integrity_check) are joined.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Runs a statement that returns at most one row; copies its first column.
int queryOne(sqlite3* db, const char* sql, std::string* text, int* integer, std::string& err) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (text) {
        // The text belongs to the statement and dies with sqlite3_finalize, so it is copied here.
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        *text = t ? reinterpret_cast<const char*>(t) : "";
      }
      if (integer) *integer = sqlite3_column_int(stmt, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      // No row counts as success with an empty or zero result, so callers have to judge the value
      // as well as the return code.
      if (text) text->clear();
      if (integer) *integer = 0;
      rc = SQLITE_OK;
    }
  }
  // Taken before the finalize, since later calls on the connection may replace its last error.
  if (rc != SQLITE_OK) err = describe(db, rc);
  sqlite3_finalize(stmt);
  return rc;
}

int exec(sqlite3* db, const char* sql, std::string& err) {
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  // SQLite allocates the message, so it is copied into `err` and released with sqlite3_free, which
  // accepts null.
  if (rc != SQLITE_OK) err = msg ? std::string(msg) : describe(db, rc);
  sqlite3_free(msg);
  return rc;
}

// Appends to the file name without a separator or extension change: "prefs.db" with "-wal" gives
// "prefs.db-wal", the name SQLite itself uses for the side file.
fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

// Local time to the second. Two calls within one second give the same text, so recover() adds a
// counter when the name is taken.
std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return std::string(buf, n);
}

// A file: URI for sqlite3_open_v2 with SQLITE_OPEN_URI.
std::string fileUri(const fs::path& p) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : p.string()) {
    // Unsigned, because a negative char would index outside kHex after the shift. A space (0x20)
    // becomes %20, and '?' becomes %3F instead of starting the URI's query part.
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[u >> 4];
      uri += kHex[u & 0xf];
    }
  }
  return uri;
}

bool nonEmptyFile(const fs::path& p) {
  std::error_code ec;
  // On an error file_size returns the largest uintmax_t, which passes the > 0 test; the final !ec
  // is what turns that case into false.
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

}  // namespace

// Holds the table, the connection and the record of what the file still lacks. Once open() is
// done, `db` is set exactly in the states Fresh, Opened and RecoveredFromCorrupt; in the other
// two, write() stops after the table.
struct SqlitePrefs::Impl {
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  fs::path path;
  OpenState state = OpenState::Fresh;
  fs::path movedAside;
  prefs_detail::PrefsTable table;

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  bool failing = false;        // the last write did not reach the file (logged once)
  // Holds keys without values: retry() takes the value from `table`, so many writes to one key
  // cost one upsert and the latest value wins. Stays empty when there is no connection.
  KeySet pending;              // keys whose latest value is in memory only
  std::size_t writesSinceRetry = 0;
  std::size_t failureSpells = 0;  // times writes started failing
  bool spellLogged = false;       // the current failure was logged
  bool uncheckpointed = false;  // writes since the last checkpoint

  enum class Outcome { Ok, Newer, Corrupt, Error };
  struct Attempt {
    Outcome outcome = Outcome::Ok;
    bool hadStore = false;  // an existing prefs table was loaded
    int version = 0;
    std::string reason;
  };

  explicit Impl(fs::path p) : path(std::move(p)) {}

  std::string name() const { return path.string(); }

  // Can be called repeatedly, as the failure paths do, because both pointers are nulled. The
  // statement goes first since it belongs to the connection.
  void closeDb() {
    sqlite3_finalize(upsert);
    upsert = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Loads every row of the prefs table into `table`. Malformed rows are skipped.
  int load(sqlite3* conn, std::string& err) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(conn, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    std::size_t malformed = 0;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The byte count is asked for after the text, as SQLite requires for a matching length.
        // With it, a key containing a NUL byte is loaded whole.
        const auto klen = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string_view kind = kindText ? kindText : "";
        const int type = sqlite3_column_type(stmt, 2);
        if (!k) {
          ++malformed;
        } else if (kind == "int" && type == SQLITE_INTEGER) {
          // Read as 64 bits and range-checked, so a stored 2147483648 is skipped as malformed
          // instead of wrapping to -2147483648.
          const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
          if (v < std::numeric_limits<std::int32_t>::min() ||
              v > std::numeric_limits<std::int32_t>::max()) {
            ++malformed;
          } else {
            table.set(std::string_view(k, klen), PrefValue::ofInt(static_cast<std::int32_t>(v)));
          }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
          const auto v = static_cast<float>(sqlite3_column_double(stmt, 2));
          table.set(std::string_view(k, klen), PrefValue::ofFloat(v));
        } else if (kind == "float" && type == SQLITE_NULL) {
          table.set(std::string_view(k, klen),
                    PrefValue::ofFloat(std::numeric_limits<float>::quiet_NaN()));
        } else {
          ++malformed;
        }
      }
      // Any other code means the read broke off. Rows set so far stay in `table`, and the caller
      // decides whether to keep them or clear them.
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) err = describe(conn, rc);
    sqlite3_finalize(stmt);
    if (malformed > 0) {
      log::warningf("prefs: store {} has {} malformed rows; they were skipped", name(), malformed);
    }
    return rc;
  }

  // One open of the file: probe, check, load, then make it ready for writes.
  Attempt attempt() {
    // The steps that can change an existing file come after those that judge it. Except when the
    // open itself fails, a result other than Ok leaves `db` open, and the caller must close it.
    Attempt a;
    std::string err;
    // Reads `err` by reference, so `err` must be filled before the call. The code alone decides
    // between Corrupt, which moves the file aside, and Error, which leaves it in place.
    auto failed = [&](int rc, std::string_view what) {
      a.outcome = isCorruptCode(rc) ? Outcome::Corrupt : Outcome::Error;
      a.reason = std::string(what) + ": " + oneLine(err);
      return a;
    };

    std::error_code ec;
    // An absolute path starts with '/', so a file named ":memory:" is opened as a file and not
    // taken as SQLite's in-memory database.
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    int rc = sqlite3_open_v2(absolute.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
      // A failed open usually still yields a connection that carries the message, so it is
      // described first and closed after.
      err = describe(db, rc);
      closeDb();
      return failed(rc, "cannot open");
    }
    // From here on result codes may carry extra high bits, which is why comparisons with a
    // specific error mask with 0xff.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the store is known to be ours and sound, closing must not write to the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read: a file that is not a database, or is truncated, fails here.
    rc = queryOne(db, "PRAGMA user_version", nullptr, &a.version, err);
    if (rc != SQLITE_OK) return failed(rc, "cannot read it");

    // Tested before the journal mode and schema statements, which would change the file. A load
    // error goes into `reason` while the outcome stays Newer, so open() does not treat the file as
    // corrupt and move it.
    if (a.version > kSchemaVersion) {
      a.outcome = Outcome::Newer;
      if (load(db, err) != SQLITE_OK) a.reason = err;
      return a;
    }

    std::string check;
    // The argument 1 stops the check at the first problem. A sound file gives the single row "ok";
    // anything else is the problem's description.
    rc = queryOne(db, "PRAGMA integrity_check(1)", &check, nullptr, err);
    if (rc != SQLITE_OK) return failed(rc, "integrity check");
    if (check != "ok") {
      a.outcome = Outcome::Corrupt;
      a.reason = "integrity check: " + oneLine(check);
      return a;
    }

    int hasTable = 0;
    rc = queryOne(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                  nullptr, &hasTable, err);
    if (rc != SQLITE_OK) return failed(rc, "cannot read its schema");
    if (hasTable != 0) {
      rc = load(db, err);
      if (rc != SQLITE_OK) {
        // A prefs table of another layout is bad input too: it goes aside like a corrupt file.
        if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
        return failed(rc, "cannot read its values");
      }
      // Tells Opened from Fresh later: a valid database without a prefs table still counts as
      // fresh.
      a.hadStore = true;
    }

    // SQLite may fall back to a read-only open when the file is write-protected, so a successful
    // open does not prove it can be written. By now the values are loaded, and runMemoryOnly()
    // keeps them.
    if (sqlite3_db_readonly(db, "main") == 1) {
      a.outcome = Outcome::Error;
      a.reason = "the file is read-only";
      return a;
    }

    std::string mode;
    // When the switch is not possible, SQLite can answer with the mode still in force instead of
    // an error, so the returned text has to be compared. Another mode is logged and accepted.
    rc = queryOne(db, "PRAGMA journal_mode=WAL", &mode, nullptr, err);
    if (rc != SQLITE_OK) return failed(rc, "cannot switch it to WAL");
    if (mode != "wal") {
      log::warningf("prefs: store {} runs in journal mode '{}' (WAL is not available there)",
                    name(), mode);
    }
    // In WAL mode NORMAL syncs at checkpoints and not at each commit: a commit survives the
    // process being killed, but a power cut may undo the latest ones. That is why flush() runs a
    // checkpoint.
    rc = exec(db, "PRAGMA synchronous=NORMAL", err);
    if (rc != SQLITE_OK) return failed(rc, "cannot set synchronous");

    // Version 0 covers a new file; the second test covers a file that has the current version but
    // no table. One transaction makes table and version appear together, and IMMEDIATE takes the
    // write lock at the start.
    if (a.version < kSchemaVersion || hasTable == 0) {
      const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
      rc = exec(db, "BEGIN IMMEDIATE", err);
      if (rc == SQLITE_OK) rc = exec(db, kCreateSchema, err);
      if (rc == SQLITE_OK) rc = exec(db, setVersion.c_str(), err);
      if (rc == SQLITE_OK) rc = exec(db, "COMMIT", err);
      if (rc != SQLITE_OK) {
        std::string ignored;
        // Some errors, such as a full disk, make SQLite roll back by itself, so the transaction is
        // ended only if still open. The separate string keeps `err` intact for the reason below.
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
        return failed(rc, "cannot create its table");
      }
    }

    // Prepared after the schema step, because compiling the upsert needs the table to exist.
    // PERSISTENT tells SQLite that the statement will be kept and reused for long.
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) {
      err = describe(db, rc);
      return failed(rc, "cannot prepare the upsert");
    }
    // The store has passed all checks, so an ordinary close may now fold the WAL back into the
    // main file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    a.outcome = Outcome::Ok;
    return a;
  }

  // Best effort for a file that cannot be opened for writing: read it as immutable.
  void loadImmutable() {
    if (!nonEmptyFile(path)) return;
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    // With immutable=1 SQLite takes no locks and looks for no changes, so the read works without
    // write access to the folder.
    const std::string uri = fileUri(absolute) + "?immutable=1";
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      std::string err;
      // The result is ignored: rows read before an error stay usable. The connection is local, so
      // `db` remains null and later writes stay in memory.
      load(conn, err);
    }
    sqlite3_close_v2(conn);
  }

  // Leaves `table` alone, so values loaded before the failure can still be read. A caller that
  // must not keep them, like recover(), clears it first.
  void runMemoryOnly(std::string_view reason) {
    closeDb();
    state = OpenState::MemoryOnlyAfterError;
    log::warningf("prefs: cannot use store {} ({}); preferences are kept in memory only this run",
                  name(), reason);
  }

  // Renames a corrupt store (and its WAL) aside, then starts an empty one at the path.
  void recover(const std::string& reason) {
    // Closed before the renames, with checkpoint-on-close still disabled, so closing does not copy
    // WAL content into the damaged file. The table is cleared because rows read before the damage
    // would exist in memory but not in the new store.
    closeDb();
    table.clear();
    std::error_code ec;
    const std::string stamp = timestamp();
    fs::path aside = withSuffix(path, ".corrupt-" + stamp);
    // The "-wal" name must be free too, or the later rename would replace an earlier saved WAL. A
    // second recovery within the same second gets the ending "-2", the next "-3".
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n) {
      aside = withSuffix(path, ".corrupt-" + stamp + "-" + std::to_string(n));
    }
    if (fs::exists(path, ec)) {
      fs::rename(path, aside, ec);
      if (ec) {
        runMemoryOnly("unreadable: " + reason + "; could not move it aside: " + ec.message());
        return;
      }
    }
    // A stale WAL or journal must not be replayed into the new store.
    for (const char* suffix : {"-wal", "-journal"}) {
      const fs::path side = withSuffix(path, suffix);
      if (!fs::exists(side, ec)) continue;
      // Keeping the suffix on the new name leaves the WAL paired with its database. If the rename
      // fails, deleting is enough, since the side file just has to be gone from the old path.
      fs::rename(side, withSuffix(aside, suffix), ec);
      if (ec && !fs::remove(side, ec)) {
        runMemoryOnly("unreadable: " + reason + "; could not move its " + suffix +
                      " file aside: " + ec.message());
        return;
      }
    }
    // This file is an index that SQLite rebuilds from the WAL, so it is deleted and not kept.
    fs::remove(withSuffix(path, "-shm"), ec);
    movedAside = aside;
    log::warningf("prefs: store {} is unreadable ({}); moved it to {} and started an empty store",
                  name(), reason, aside.string());

    // Tried once more and not through recover() again, so a path that keeps failing ends in memory
    // only instead of looping.
    Attempt again = attempt();
    if (again.outcome == Outcome::Ok) {
      state = OpenState::RecoveredFromCorrupt;
    } else {
      table.clear();
      runMemoryOnly("after moving the corrupt store aside: " + again.reason);
    }
  }

  void open() {
    std::error_code ec;
    // A bare file name has no parent, and creating an empty path would report an error.
    if (path.has_parent_path()) {
      fs::create_directories(path.parent_path(), ec);
      if (ec) {
        runMemoryOnly("cannot create its folder: " + ec.message());
        return;
      }
    }
    // A missing file passes this test and is created by attempt(); a directory or device stops
    // here, before SQLite touches it.
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      runMemoryOnly("the path is not a regular file");
      return;
    }

    Attempt a = attempt();
    switch (a.outcome) {
      case Outcome::Ok:
        state = a.hadStore ? OpenState::Opened : OpenState::Fresh;
        return;
      case Outcome::Newer:
        // attempt() returned with checkpoint-on-close still disabled, so this close leaves the
        // newer file's WAL unmerged. The loaded table is kept.
        closeDb();
        state = OpenState::ReadOnlyNewerSchema;
        if (a.reason.empty()) {
          log::warningf(
              "prefs: store {} was written by a newer version (schema {}, this build has {}); "
              "running on an in-memory copy of its {} values, the file is not written",
              name(), a.version, kSchemaVersion, table.size());
        } else {
          log::warningf(
              "prefs: store {} was written by a newer version (schema {}, this build has {}); "
              "its values could not be read ({}), running in memory, the file is not written",
              name(), a.version, kSchemaVersion, a.reason);
        }
        return;
      case Outcome::Corrupt:
        recover(a.reason);
        return;
      case Outcome::Error:
        runMemoryOnly(a.reason);
        // attempt() may have loaded the values before it failed, as with a read-only file. The
        // immutable read is for the case where nothing was loaded.
        if (table.size() == 0) loadImmutable();
        return;
    }
  }

  // Needs a live connection and a prepared `upsert`. Success is reported as SQLITE_OK, not
  // SQLITE_DONE, so retry() can chain it with exec().
  int upsertOne(std::string_view key, const PrefValue& v, std::string* err = nullptr) {
    // A null pointer would bind NULL, not the empty key.
    const char* data = key.empty() ? "" : key.data();
    // SQLITE_STATIC: the key is only read during the step below; every write rebinds.
    sqlite3_bind_text64(upsert, 1, data, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(upsert, 2, v.isFloat ? "float" : "int", -1, SQLITE_STATIC);
    if (v.isFloat) {
      sqlite3_bind_double(upsert, 3, static_cast<double>(v.floatValue));
    } else {
      sqlite3_bind_int(upsert, 3, v.intValue);
    }
    int rc = sqlite3_step(upsert);
    if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    } else if (err) {
      *err = describe(db, rc);  // before the reset, which clears the OS error
    }
    // Needed after success and failure alike: binding to a stepped statement that was not reset
    // fails with SQLITE_MISUSE.
    sqlite3_reset(upsert);
    return rc;
  }

  void addPending(std::string_view key) {
    // The lookup takes the string_view as it is, so a key already waiting costs no string
    // allocation.
    if (pending.find(key) == pending.end()) pending.emplace(key);
  }

  void write(std::string_view key, PrefValue v) {
    // Set before the file is tried, so the next read sees the value whatever happens below, and
    // retry() finds it here.
    table.set(key, v);
    if (!db) return;
    if (failing) {
      // While failing, new values skip the direct upsert and wait with the rest. The key is added
      // before the count is tested, so the 256th write after a failed attempt is part of the retry
      // it triggers.
      addPending(key);
      if (++writesSinceRetry >= kRetryEvery) retry();
      return;
    }
    std::string why;
    if (upsertOne(key, v, &why) == SQLITE_OK) {
      uncheckpointed = true;
      return;
    }
    std::string ignored;
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", ignored);
    failing = true;
    writesSinceRetry = 0;
    addPending(key);
    ++failureSpells;
    // Spells 1 to 3 are logged, the third with the closing note. From the fourth on this is false,
    // which also silences the "resumed" line in retry().
    spellLogged = failureSpells <= kLoggedFailureSpells;
    if (spellLogged) {
      log::warningf("prefs: cannot write to store {} ({}); changes are kept in memory and retried{}",
                    name(), oneLine(why),
                    failureSpells == kLoggedFailureSpells
                        ? " (later write failures this run are not logged)"
                        : "");
    }
  }

  // Writes every kept change in one transaction; quiet while the failure lasts.
  void retry() {
    // Reset even if this attempt fails, so the next automatic one comes after another 256 writes
    // and not on the very next write.
    writesSinceRetry = 0;
    std::string err;
    int rc = exec(db, "BEGIN IMMEDIATE", err);
    // Stops at the first error. `pending` is not touched until the commit succeeds, so after a
    // rollback the whole set is tried again next time.
    for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
      if (const PrefValue* v = table.find(*it)) rc = upsertOne(*it, *v);
    }
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT", err);
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", err);
      return;
    }
    // Counts distinct keys, not writes: one key changed 300 times during the failure counts as 1.
    const std::size_t saved = pending.size();
    pending.clear();
    failing = false;
    uncheckpointed = true;
    if (spellLogged) {
      log::infof("prefs: writes to store {} resumed; {} kept changes saved", name(), saved);
    }
  }

  void flush() {
    if (!db) return;
    if (failing) {
      retry();
      if (failing) return;
    }
    if (!uncheckpointed) return;
    // PASSIVE does not wait for other readers or writers, so the game loop is not held up by them.
    // On an error the flag stays set and the next flush() tries again.
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
        SQLITE_OK) {
      uncheckpointed = false;
    }
  }

  ~Impl() {
    if (db && failing) {
      retry();
      // The last chance to keep them: say so rather than lose them without a word.
      if (failing)
        log::warningf("prefs: {} kept change(s) to store {} could not be written and are lost", pending.size(),
                      name());
    }
    closeDb();
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

fs::path SqlitePrefs::defaultPath() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
      home = h;
    } else {
      // The password database is the fallback when HOME is unset or empty. `pw_dir` points into
      // `buf`, so it is copied to `home` before the buffer goes away.
      passwd pw{};
      passwd* found = nullptr;
      std::vector<char> buf(16384);
      if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
          found->pw_dir) {
        home = found->pw_dir;
      }
    }
    // With no home directory at all the path is relative, so the store lands under the current
    // working directory.
    base = home.empty() ? fs::path(".local/share") : fs::path(home) / ".local" / "share";
  }
  return base / "horse-game" / "prefs.db";
}

SqlitePrefs::SqlitePrefs(fs::path path) : impl_(std::make_unique<Impl>(std::move(path))) {
  // A file that cannot be used does not make construction fail: the object still works from
  // memory, and openState() tells which case applies.
  impl_->open();
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header just
// declares that type.
SqlitePrefs::~SqlitePrefs() = default;

std::int32_t SqlitePrefs::getInt(std::string_view key, std::int32_t absent) const {
  return impl_->table.getInt(key, absent);
}

float SqlitePrefs::getFloat(std::string_view key, float absent) const {
  return impl_->table.getFloat(key, absent);
}

bool SqlitePrefs::hasKey(std::string_view key) const { return impl_->table.has(key); }

void SqlitePrefs::setInt(std::string_view key, std::int32_t value) {
  // Stored first, so a listener that reads the key back gets the new value. The listener is told
  // even if the file refused the write.
  impl_->write(key, PrefValue::ofInt(value));
  notifyWrite(key, value, false);
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
  impl_->write(key, PrefValue::ofFloat(value));
  notifyWrite(key, static_cast<double>(value), true);
}

void SqlitePrefs::flush() { impl_->flush(); }

SqlitePrefs::OpenState SqlitePrefs::openState() const { return impl_->state; }
const fs::path& SqlitePrefs::path() const { return impl_->path; }
const fs::path& SqlitePrefs::movedAsidePath() const { return impl_->movedAside; }
// A null `db` is permanent for this object, whereas `failing` ends as soon as a retry succeeds, so
// this can turn true again.
bool SqlitePrefs::persisting() const { return impl_->db != nullptr && !impl_->failing; }
std::size_t SqlitePrefs::pendingWrites() const { return impl_->pending.size(); }
std::size_t SqlitePrefs::size() const { return impl_->table.size(); }

std::vector<PrefItem> SqlitePrefs::contents() const { return impl_->table.sorted(); }

std::string toString(SqlitePrefs::OpenState state) { return enumLowerName(state, "-"); }

}  // namespace platform

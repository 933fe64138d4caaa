#pragma once
// The persisted preferences store: one SQLite file in WAL mode (synchronous=NORMAL).
//
// Storage: table `prefs(key TEXT PRIMARY KEY, kind TEXT 'int'|'float', value)`, schema
// version in PRAGMA user_version. Every setInt/setFloat is an autocommit upsert with the
// key as a bound parameter, so a write that returned survives the process being killed.
// Reads come from an in-memory copy loaded at open: fast, and every write is visible at
// once, even when the file could not take it.
//
// Opening never throws for a bad file; the outcome is openState():
// - Fresh: no store was there (or an empty file); a new one was created.
// - Opened: an existing store was loaded.
// - RecoveredFromCorrupt: the file was not a database, was truncated or failed
//   PRAGMA integrity_check. It (and its -wal) was renamed to "<name>.corrupt-<time>"
//   beside it (movedAsidePath()), one warning was logged, and play starts from an empty
//   store at the original path.
// - ReadOnlyNewerSchema: the store was written by a newer schema. Its values are loaded
//   into memory (as far as they can be read) and the file is never written; one warning.
// - MemoryOnlyAfterError: the store could not be opened for writing (folder not
//   creatable, read-only file, I/O error, or a corrupt file that could not be moved
//   aside). Whatever could be read is loaded; play runs in memory; one warning.
//
// A write that fails while running (disk full, file turned read-only, locked) is kept in
// memory and retried with the writes that follow it: on flush(), on every 256th later
// write and at destruction. One warning when writes start failing and one info line when
// they reach the file again, however many writes fail in between (failures that come and
// go are logged the first three times only). Kept writes are lost if the process dies
// before a retry succeeds: persisting() tells whether writes are reaching the file.
//
// Not thread-safe: use from one thread (the game loop).

#include "platform/content/Enum.h"
#include "platform/prefs/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

HG_ENUM(SqliteOpenState, Fresh, Opened, RecoveredFromCorrupt, ReadOnlyNewerSchema,
        MemoryOnlyAfterError)

class SqlitePrefs final : public Prefs {
 public:
  using OpenState = SqliteOpenState;

  static constexpr int kSchemaVersion = 1;

  // $XDG_DATA_HOME/horse-game/prefs.db (when set and absolute), else
  // ~/.local/share/horse-game/prefs.db.
  static std::filesystem::path defaultPath();

  // Opens (creating the folder and the file as needed) the store at `path`.
  explicit SqlitePrefs(std::filesystem::path path);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  std::int32_t getInt(std::string_view key, std::int32_t absent = 0) const override;
  float getFloat(std::string_view key, float absent = 0.0f) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  // Retries kept writes, then a passive WAL checkpoint; returns at once when no write
  // happened since the last one.
  void flush() override;
  std::vector<PrefItem> contents() const override;

  OpenState openState() const;
  const std::filesystem::path& path() const;
  // Where a corrupt store was moved (RecoveredFromCorrupt); empty otherwise.
  const std::filesystem::path& movedAsidePath() const;
  // True while writes reach the file: false when running in memory only, or while
  // writes are failing.
  bool persisting() const;
  // Keys whose latest value is held in memory only, waiting for a retry.
  std::size_t pendingWrites() const;
  std::size_t size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The state's name in lower case, words joined by "-" ("recovered-from-corrupt"): for
// the timeline and reports.
std::string toString(SqlitePrefs::OpenState state);

}  // namespace platform

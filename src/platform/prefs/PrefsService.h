#pragma once
// The world's preferences store: the one the game hands it (not owned; a SqlitePrefs
// in play), else an in-memory store of the world's own.

#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"

namespace platform {

class PrefsService final : public System {
 public:
  // Built on first use: a world that is handed no store keeps its preferences in a
  // MemoryPrefs, with the same read rules as every store, and loses them with it.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit PrefsService(World& world);

  Prefs& store() { return store_ ? *store_ : own_; }
  // Not owned; it must outlive the world. nullptr returns to the in-memory store.
  void setStore(Prefs* store) { store_ = store; }

 private:
  MemoryPrefs own_;
  Prefs* store_ = nullptr;
};

}  // namespace platform

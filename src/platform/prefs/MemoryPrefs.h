#pragma once
// A preferences store that lives in memory only: for tests, and as a stand-in where
// nothing must reach the disk. Same read rules as every Prefs (see PrefsTable.h).

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsTable.h"

#include <cstddef>

namespace platform {

class MemoryPrefs final : public Prefs {
 public:
  MemoryPrefs() = default;

  std::int32_t getInt(std::string_view key, std::int32_t absent = 0) const override;
  float getFloat(std::string_view key, float absent = 0.0f) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void flush() override;
  std::vector<PrefItem> contents() const override { return table_.sorted(); }

  std::size_t size() const { return table_.size(); }
  // How many times flush() was called (tests check that the game does not force it).
  std::size_t flushCount() const { return flushes_; }

 private:
  prefs_detail::PrefsTable table_;
  std::size_t flushes_ = 0;
};

}  // namespace platform

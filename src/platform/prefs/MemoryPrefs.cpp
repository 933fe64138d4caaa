/*
 * Serves reads from the in-memory table and tells the listener of a write only after the table
 * holds it, so a listener that reads the key back gets the new value.
 */
#include "platform/prefs/MemoryPrefs.h"

namespace platform {

using prefs_detail::PrefValue;

std::int32_t MemoryPrefs::getInt(std::string_view key, std::int32_t absent) const {
  return table_.getInt(key, absent);
}

float MemoryPrefs::getFloat(std::string_view key, float absent) const {
  return table_.getFloat(key, absent);
}

bool MemoryPrefs::hasKey(std::string_view key) const { return table_.has(key); }

void MemoryPrefs::setInt(std::string_view key, std::int32_t value) {
  table_.set(key, PrefValue::ofInt(value));
  notifyWrite(key, value, false);
}

void MemoryPrefs::setFloat(std::string_view key, float value) {
  table_.set(key, PrefValue::ofFloat(value));
  notifyWrite(key, static_cast<double>(value), true);
}

// Nothing needs saving here, so only the call is counted.
void MemoryPrefs::flush() { ++flushes_; }

}  // namespace platform

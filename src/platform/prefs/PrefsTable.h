#pragma once
// The in-memory key table shared by the Prefs implementations: each key holds either a
// 32-bit integer or a 32-bit float. Lookups take a string_view without allocating.
//
// Kinds are kept apart, as in the engine the game was designed for: an integer read of a
// key that holds a float (or a float read of a key that holds an integer) gives the
// caller's `absent` value; writing the other kind replaces the key's kind.

#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::prefs_detail {

struct PrefValue {
  bool isFloat = false;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;

  static PrefValue ofInt(std::int32_t v) { return PrefValue{false, v, 0.0f}; }
  static PrefValue ofFloat(float v) { return PrefValue{true, 0, v}; }
  double asDouble() const { return isFloat ? static_cast<double>(floatValue) : intValue; }
};

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

class PrefsTable {
 public:
  using Map = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

  const PrefValue* find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }

  std::int32_t getInt(std::string_view key, std::int32_t absent) const {
    const PrefValue* v = find(key);
    return (v && !v->isFloat) ? v->intValue : absent;
  }

  float getFloat(std::string_view key, float absent) const {
    const PrefValue* v = find(key);
    return (v && v->isFloat) ? v->floatValue : absent;
  }

  bool has(std::string_view key) const { return map_.find(key) != map_.end(); }

  void set(std::string_view key, PrefValue value) {
    auto it = map_.find(key);
    if (it == map_.end()) {
      map_.emplace(std::string(key), value);
    } else {
      it->second = value;
    }
  }

  std::size_t size() const { return map_.size(); }
  void clear() { map_.clear(); }
  void reserve(std::size_t n) { map_.reserve(n); }
  const Map& entries() const { return map_; }
  std::vector<PrefItem> sorted() const {
    std::vector<PrefItem> out;
    out.reserve(map_.size());
    for (const auto& [key, v] : map_) out.push_back(PrefItem{key, v.isFloat, v.intValue, v.floatValue});
    std::sort(out.begin(), out.end(), [](const PrefItem& a, const PrefItem& b) { return a.key < b.key; });
    return out;
  }

 private:
  Map map_;
};

}  // namespace platform::prefs_detail

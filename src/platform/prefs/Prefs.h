#pragma once
// The persisted preferences store: 32-bit integers and floats under string keys.
// A read of an absent integer gives 0; every write is visible to the next read at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PrefItem {
  std::string key;
  bool isFloat = false;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  friend bool operator==(const PrefItem&, const PrefItem&) = default;
};

class Prefs {
 public:
  virtual ~Prefs() = default;

  virtual std::int32_t getInt(std::string_view key, std::int32_t absent = 0) const = 0;
  virtual float getFloat(std::string_view key, float absent = 0.0f) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  // Makes every write so far durable (the app pausing or quitting, progress written).
  virtual void flush() = 0;
  // Every key with its value, sorted by key: the same store lists the same way in every
  // process, whatever order the keys were written in.
  virtual std::vector<PrefItem> contents() const = 0;

  // Observes every write (the timeline records them). Not part of the stored data.
  using WriteListener = std::function<void(std::string_view key, double value, bool isFloat)>;
  void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

 protected:
  void notifyWrite(std::string_view key, double value, bool isFloat) const {
    if (listener_) listener_(key, value, isFloat);
  }

 private:
  WriteListener listener_;
};

}  // namespace platform

#pragma once
// What the device and the simulated services were asked, in order, as short lines
// ("vibrate", "interstitial.show unit=... id=3"). Tests read it; the timeline listens.
// One record per world; main thread only.

#include "platform/core/World.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RecordedCall {
  std::string kind;  // the timeline kind: "ad", "link", "vibrate", ...
  std::string text;
};

class CallRecord final : public System {
 public:
  // Built on first use: a world records from the first call on.
  static constexpr bool kBuiltOnFirstUse = true;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  explicit CallRecord(World& /*world*/) {}

  // Control characters in the text are replaced, so one call stays one line.
  void add(std::string_view kind, std::string text);

  // Oldest first. Bounded: past the cap the oldest half is dropped, which shifts indices.
  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::size_t size() const { return calls_.size(); }
  bool contains(std::string_view text) const { return indexOf(text) != npos; }
  std::size_t count(std::string_view text) const;
  std::size_t countPrefix(std::string_view prefix) const;
  // The first call equal to text at or after `from`; npos when there is none.
  std::size_t indexOf(std::string_view text, std::size_t from = 0) const;
  // Texts of the calls that start with prefix (all of them for an empty prefix).
  std::vector<std::string> texts(std::string_view prefix = {}) const;
  void clear() { calls_.clear(); }

  using Listener = std::function<void(const RecordedCall&)>;
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  std::vector<RecordedCall> calls_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace platform

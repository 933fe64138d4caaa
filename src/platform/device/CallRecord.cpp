/*
 * Appends each call to one in-memory list and hands it to the listeners at once, inside the
 * caller's own add(). The queries scan that list from the front and compare the text, not the
 * kind, so an index holds only until the next trim or clear.
 */
#include "platform/device/CallRecord.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t kMaxCalls = 100000;

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

void CallRecord::add(std::string_view kind, std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
  // Dropping half at a time keeps erasing rare: the add that finds 100000 calls removes 50000 and
  // leaves 50001.
  if (calls_.size() >= kMaxCalls)
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2));
  calls_.push_back(RecordedCall{std::string(kind), std::move(text)});
  if (listeners_.empty()) return;
  const RecordedCall copy = calls_.back();  // a listener may record, which can reallocate
  // Looping over a copy lets a listener add or remove listeners; one removed midway still gets
  // this call.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) fn(copy);
}

std::size_t CallRecord::count(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const RecordedCall& c) { return c.text == text; }));
}

std::size_t CallRecord::countPrefix(std::string_view prefix) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const RecordedCall& c) { return startsWith(c.text, prefix); }));
}

std::size_t CallRecord::indexOf(std::string_view text, std::size_t from) const {
  for (std::size_t i = from; i < calls_.size(); ++i)
    if (calls_[i].text == text) return i;
  return npos;
}

std::vector<std::string> CallRecord::texts(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (startsWith(c.text, prefix)) out.push_back(c.text);
  return out;
}

int CallRecord::addListener(Listener listener) {
  // Ids only rise, so the map calls listeners in the order they were added.
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void CallRecord::removeListener(int id) { listeners_.erase(id); }

}  // namespace platform

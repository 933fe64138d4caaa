/*
 * Records log lines in memory, prints them to stderr when the console is on, and passes each one
 * to the listeners. A single shared state holds it all, and its mutex covers writing, clearing and
 * changes to the listener list.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace platform::log {
namespace {

constexpr std::size_t kMaxLines = 200000;

struct State {
  // Lines may come from a service's worker thread; listeners run outside the lock.
  std::recursive_mutex mutex;
  std::vector<LogLine> lines;
  std::map<int, Listener> listeners;
  int nextListener = 1;
  bool console = true;
  std::shared_ptr<spdlog::logger> logger;

  State() {
    const char* env = std::getenv("HG_LOG_CONSOLE");
    // Only the exact value "0" turns the console off; an unset variable leaves it on.
    console = !(env && std::string_view(env) == "0");
    // The _st logger does no locking of its own and relies on write holding the mutex.
    logger = spdlog::stderr_color_st("engine");
    logger->set_pattern("%^[%l]%$ %v");
  }
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void write(LogLevel level, std::string_view text) {
  State& s = state();
  std::unique_lock lock(s.mutex);
  // At 200000 lines the oldest 100000 go, so the new line makes 100001. Dropping half at once
  // avoids shifting the whole record on every write.
  if (s.lines.size() >= kMaxLines) {
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(kMaxLines / 2));
  }
  s.lines.push_back(LogLine{level, std::string(text)});
  if (s.console) {
    switch (level) {
      // The text is passed as an argument, so braces in it are not read as format fields.
      case LogLevel::Info: s.logger->info("{}", text); break;
      case LogLevel::Warning: s.logger->warn("{}", text); break;
      case LogLevel::Error: s.logger->error("{}", text); break;
    }
  }
  if (!s.listeners.empty()) {
    LogLine copy = s.lines.back();  // a listener may log, which can reallocate the record
    // Looping over a copy lets a listener add or remove listeners; one removed meanwhile still
    // gets this line.
    auto listeners = s.listeners;
    lock.unlock();
    for (auto& [id, fn] : listeners) fn(copy);
  }
}

const std::vector<LogLine>& lines() { return state().lines; }
void clear() {
  std::lock_guard lock(state().mutex);
  state().lines.clear();
}

bool contains(std::string_view text) { return count(text) > 0; }

// Counts lines equal to the whole text: "door" does not match "door open".
std::size_t count(std::string_view text) {
  const auto& ls = state().lines;
  return static_cast<std::size_t>(
      std::count_if(ls.begin(), ls.end(), [&](const LogLine& l) { return l.text == text; }));
}

void setConsole(bool enabled) { state().console = enabled; }

int addListener(Listener listener) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Numbers are not reused after removal, so an old id cannot remove a newer listener.
  int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void removeListener(int id) {
  std::lock_guard lock(state().mutex);
  state().listeners.erase(id);
}

}  // namespace platform::log

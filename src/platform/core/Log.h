#pragma once
// The engine log. Lines go to the console (through spdlog) and to an in-memory record
// that tests, scenarios and the timeline read. Game messages that are part of the
// behaviour are passed through unchanged.

#include <fmt/core.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {

void write(LogLevel level, std::string_view text);
inline void info(std::string_view text) { write(LogLevel::Info, text); }
inline void warning(std::string_view text) { write(LogLevel::Warning, text); }
inline void error(std::string_view text) { write(LogLevel::Error, text); }

template <class... Args>
void infof(fmt::format_string<Args...> f, Args&&... args) {
  write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warningf(fmt::format_string<Args...> f, Args&&... args) {
  write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void errorf(fmt::format_string<Args...> f, Args&&... args) {
  write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

// The in-memory record, oldest first. Bounded: the oldest lines are dropped past the cap.
const std::vector<LogLine>& lines();
void clear();
bool contains(std::string_view text);  // a line equal to text
std::size_t count(std::string_view text);

// Console output; off in tests by default through HG_LOG_CONSOLE=0.
void setConsole(bool enabled);

using Listener = std::function<void(const LogLine&)>;
int addListener(Listener listener);
void removeListener(int id);

}  // namespace log
}  // namespace platform

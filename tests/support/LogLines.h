#pragma once
// Counting the engine log's lines, for tests of what is reported once.

#include "platform/core/Log.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game_test {

// Lines of the in-memory log that contain `part`.
inline std::size_t logLinesWith(std::string_view part) {
  std::size_t n = 0;
  for (const platform::LogLine& line : platform::log::lines()) n += line.text.find(part) != std::string::npos ? 1u : 0u;
  return n;
}

}  // namespace game_test

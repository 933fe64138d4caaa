#pragma once
// The words that name the three modes on the command line and in the commands the
// program prints for a person to run (--mode free), in the mode selection's order.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::array<std::string_view, 3> kModeWords = {"free", "story", "equestrian"};

// 1 to 3; 0 when the word names no mode.
inline int modeOfWord(std::string_view word) {
  for (std::size_t i = 0; i < kModeWords.size(); ++i)
    if (kModeWords[i] == word) return static_cast<int>(i) + 1;
  return 0;
}

// Empty when the number names no mode.
inline std::string_view modeWord(int mode) {
  return mode >= 1 && mode <= static_cast<int>(kModeWords.size()) ? kModeWords[static_cast<std::size_t>(mode - 1)]
                                                                   : std::string_view{};
}

inline std::vector<std::string> modeWordList() { return {kModeWords.begin(), kModeWords.end()}; }

}  // namespace app

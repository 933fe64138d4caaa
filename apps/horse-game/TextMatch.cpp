#include "horse-game/TextMatch.h"

// GCC 12 reports uninitialised members inside its own std::regex at -O2 (a known false
// positive); it is kept to this one file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

namespace app {

std::optional<bool> searchText(const std::string& text, const std::string& pattern) {
  try {
    return std::regex_search(text, std::regex(pattern));
  } catch (const std::regex_error&) {
    return std::nullopt;
  }
}

}  // namespace app

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

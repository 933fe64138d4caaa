#pragma once

#include <optional>
#include <string>

namespace app {

// Whether text contains a match of the regular expression; nullopt when the pattern is
// not a valid expression.
std::optional<bool> searchText(const std::string& text, const std::string& pattern);

}  // namespace app

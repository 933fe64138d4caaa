#pragma once
// "Did you mean" for names written in content and scenario files: the registered names a
// misspelt one is nearest to.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Edits (insert, delete, replace, swap two neighbours) from a to b.
std::size_t editDistance(std::string_view a, std::string_view b);

// The names within a few edits of `wrong` (or equal to it but for case), nearest first,
// at most three; empty when none is near enough to be a likely slip.
std::vector<std::string> nearestNames(std::string_view wrong, const std::vector<std::string_view>& names);

// "did you mean 'speed'?" or "did you mean 'Trot' or 'Trots'?"; empty when none is near.
std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& names);

template <class Range, class Name>
std::string didYouMean(std::string_view wrong, const Range& items, Name name) {
  std::vector<std::string> owned;  // `name` may hand out temporaries
  for (const auto& item : items) owned.emplace_back(name(item));
  return didYouMean(wrong, std::vector<std::string_view>(owned.begin(), owned.end()));
}

}  // namespace platform

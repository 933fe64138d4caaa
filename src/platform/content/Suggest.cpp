#include "platform/content/Suggest.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows.
  std::vector<std::size_t> before(b.size() + 1), prev(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, prev);
    std::swap(prev, row);
  }
  return prev[b.size()];
}

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view wrong, const std::vector<std::string_view>& names) {
  // A third of the name's length, at least one edit and at most three: "Gallopp" finds
  // "Gallop", "x" does not find every one-letter name.
  const std::size_t limit = std::clamp<std::size_t>(wrong.size() / 3, 1, 3);
  const std::string wrongLower = lower(wrong);
  std::vector<std::pair<std::size_t, std::string_view>> near;
  for (std::string_view n : names) {
    if (n == wrong) continue;
    // Case slips count as half an edit: ranked before any real edit.
    const std::size_t d = lower(n) == wrongLower ? 0 : editDistance(wrongLower, lower(n));
    if (d <= limit && (d > 0 || n != wrong)) near.emplace_back(d, n);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (const auto& [d, n] : near) {
    if (out.size() == 3 || d > near.front().first) break;
    if (std::find(out.begin(), out.end(), n) == out.end()) out.emplace_back(n);
  }
  return out;
}

std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& names) {
  const std::vector<std::string> near = nearestNames(wrong, names);
  if (near.empty()) return {};
  std::string s = "did you mean ";
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (i > 0) s += i + 1 == near.size() ? " or " : ", ";
    s += "'" + near[i] + "'";
  }
  return s + "?";
}

}  // namespace platform

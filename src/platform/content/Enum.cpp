/*
 * Cuts a stringised member list at its commas and trims white space around each name, keeping the
 * order of the list.
 */
#include "platform/content/Enum.h"

#include <cctype>

namespace platform::detail {

std::vector<std::string> splitEnumNames(std::string_view list) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    std::size_t b = 0, e = cur.size();
    while (b < e && std::isspace(static_cast<unsigned char>(cur[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(cur[e - 1]))) --e;
    out.emplace_back(cur.substr(b, e - b));
    cur.clear();
  };
  for (char c : list) {
    if (c == ',')
      flush();
    else
      cur.push_back(c);
  }
  // The last name has no comma after it, so an empty list yields one empty name.
  flush();
  return out;
}

}  // namespace platform::detail

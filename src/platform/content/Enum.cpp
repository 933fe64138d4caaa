/*
 * Splits the text of an enumeration's member list into trimmed names, and turns a member name into
 * lower-case words.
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
  // The last name has no comma after it; an empty list gives one empty string.
  flush();
  return out;
}

std::string lowerWords(std::string_view name, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A run of capitals stays one word: with "-", GamePlaying gives game-playing but UIPanel gives
    // uipanel.
    if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1])))
      out += separator;
    out.push_back(static_cast<char>(std::tolower(c)));
  }
  return out;
}

}  // namespace platform::detail

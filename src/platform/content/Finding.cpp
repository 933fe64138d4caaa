#include "platform/content/Finding.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

// Names and keys come from the content, decoded from JSON escapes: a newline or a
// terminal escape would forge a finding line or drive the terminal, so each control
// character is written as an escape.
void appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string Finding::toString() const {
  std::string s = severity == Severity::Error ? "error: " : "warning: ";
  appendEscaped(s, file);
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
    s += ':';
    s += std::to_string(column);
  }
  if (!path.empty()) {
    s += ": ";
    appendEscaped(s, path);
  }
  if (!object.empty()) {
    s += path.empty() ? ": (" : " (";
    appendEscaped(s, object);
    s += ')';
  }
  s += ": ";
  appendEscaped(s, message);
  return s;
}

bool hasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.isError(); });
}

}  // namespace platform

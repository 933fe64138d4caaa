#include "platform/content/Finding.h"

#include <algorithm>

namespace platform {

std::string Finding::toString() const {
  std::string s = severity == Severity::Error ? "error: " : "warning: ";
  s += file;
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
    s += ':';
    s += std::to_string(column);
  }
  if (!path.empty()) {
    s += ": ";
    s += path;
  }
  if (!object.empty()) {
    s += path.empty() ? ": (" : " (";
    s += object;
    s += ')';
  }
  s += ": ";
  s += message;
  return s;
}

bool hasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.isError(); });
}

}  // namespace platform

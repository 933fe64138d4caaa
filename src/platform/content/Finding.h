#pragma once
// One problem found in scene content: where it is and what is wrong, printable as one
// line that a level designer can act on.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Finding {
  enum class Severity : std::uint8_t { Error, Warning };
  Severity severity = Severity::Error;
  std::string file;     // relative to the content folder
  std::string path;     // JSON pointer ("/objects/3/components/0/gameMode") or object path
  std::string message;
  int line = 0;    // where in the file, when known (1-based)
  int column = 0;
  std::string object = {};  // the scene path of the object it is about, when known

  // "error: scenes/Menu.json:14:22: /objects/3/components/0/gameMode: unknown member ..."
  // and, with an object, "... /objects/3/components/0 (Canvas/Story/OK): ..."
  std::string toString() const;
  bool isError() const { return severity == Severity::Error; }
  friend bool operator==(const Finding&, const Finding&) = default;
};

bool hasErrors(const std::vector<Finding>& findings);

}  // namespace platform

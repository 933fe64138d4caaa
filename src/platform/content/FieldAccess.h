#pragma once
// Reading and writing any registered field of a component by a path string:
//   "speed", "AllLevelsData[0].LevelsTime", "Dialogs[1]", "Dialogs.Count"
// ("Count" or "Length" after a list gives its length; writing it resizes the list).
// Tools and the scenario runner use it for checks such as `gameManager.LevelNumber == 3`.

#include "platform/content/Registry.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FieldValue {
  FieldKind kind = FieldKind::Int;
  // Printable form: numbers as the shortest text that reads back the same, enums by
  // member name, references by object path ("Canvas/OK", "Canvas/OK:Text") or "null",
  // assets by name, vectors and colours as "(x, y, z)", lists as "[a, b]".
  std::string text;
  // Set for bool (0 or 1), int, float, enum (member value), and lists and events
  // (their length).
  std::optional<double> number;
};

std::optional<FieldValue> readField(const Registry& registry, const Component& component, std::string_view path,
                                    std::string* error = nullptr);

// Parses `value` for the field's kind: "true"/"false", numbers, enum member names or
// values, "1, 2, 3" or "(1, 2, 3)", "#RRGGBB(AA)", object paths in the component's
// world (with ":Type" for a component), "null". Records, whole lists, events and assets
// cannot be set from text. False (with the reason) leaves the field unchanged.
bool writeField(const Registry& registry, Component& component, std::string_view path, std::string_view value,
                std::string* error = nullptr);

}  // namespace platform

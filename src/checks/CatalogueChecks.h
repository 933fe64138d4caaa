#pragma once
// Counts that must agree across scenes: the selection screens offer riders and horses by
// index, and every gameplay scene needs a rider model and a horse skin for each of them.
// The screens are read through the registry by field name, so the check applies once
// their types are registered and says nothing before.

#include "platform/content/Registry.h"

#include <vector>

namespace game {

void checkSelectionCounts(const std::vector<platform::BuiltScene>& scenes, std::vector<platform::SceneFinding>& out);

}  // namespace game

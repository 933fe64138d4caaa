#pragma once
// Scenes written as content text (the format of content/README.md), built with every
// platform and game type the way a scene load builds a scene file. Tests of components
// that designers place through content build their scenes this way.

#include "platform/content/Registry.h"
#include "platform/core/World.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace game_test {

// Every platform and game type, registered once.
const platform::Registry& gameRegistry();

// Builds `text` into the world's current scene, inside one assembly so the objects wake
// as a loaded scene's do. A text with errors fails the test and builds nothing.
bool buildScene(platform::World& world, std::string_view text);

// What validation's content rules of the named type say about one component.
std::vector<platform::RuleFinding> ruleFindings(const platform::Registry& registry, std::string_view type,
                                                const platform::Component& component);

// How many lines of the log record hold `part`.
std::size_t logLinesWith(std::string_view part);

}  // namespace game_test

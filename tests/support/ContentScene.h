#pragma once
// Scenes written as content text (the format of content/README.md), built with every
// platform and game type the way a scene load builds a scene file. Tests of components
// that designers place through content build their scenes this way.

#include "platform/content/Registry.h"
#include "platform/core/World.h"

#include <string_view>

namespace game_test {

// Every platform and game type, registered once.
const platform::Registry& gameRegistry();

// Builds `text` into the world's current scene, inside one assembly so the objects wake
// as a loaded scene's do. A text with errors fails the test and builds nothing.
bool buildScene(platform::World& world, std::string_view text);

}  // namespace game_test

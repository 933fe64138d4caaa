#pragma once
// The game's scene list for worlds that build their scenes in code. The names and their
// order (a scene's index) come from the content catalogue, so a test world numbers its
// scenes as the game does; each scene holds what the test's builder for its name puts
// in it, and nothing without one.

#include "platform/content/CataloguedScenes.h"
#include "platform/core/World.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game_test {

using SceneBuilder = std::function<void(platform::World&)>;
using SceneBuilders = std::map<std::string, SceneBuilder>;

// The content catalogue's entries in their order (name, kind, mode, music), read once.
const std::vector<platform::SceneEntry>& catalogueEntries();
// The scene names of the content catalogue in its order.
const std::vector<std::string>& catalogueSceneNames();

// The catalogue's scenes with their entries as written, then `extra` entries after them
// (scenes code knows of that the catalogue does not list). A scene runs the builder `builders` holds under its name
// when it is loaded, so builders may change between loads; `builders` must outlive the
// source.
std::shared_ptr<platform::CataloguedScenes> catalogueScenes(const SceneBuilders& builders,
                                                           const std::vector<platform::SceneEntry>& extra = {});

}  // namespace game_test

/*
 * Supplies the scene list of the content catalogue and pairs it with builders written in tests.
 * The catalogue is read on first use and cached, and both the name list and the scene source are
 * drawn from that copy. Builders are looked up when a scene loads, not when the source is made.
 */
#include "support/GameScenes.h"

#include "platform/content/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game_test {

const std::vector<platform::SceneEntry>& catalogueEntries() {
  static const std::vector<platform::SceneEntry> entries = [] {
    std::vector<platform::Finding> findings;
    const platform::Catalogue catalogue = platform::loadCatalogue(HG_CONTENT_DIR, findings);
    // The list is cached, so a faulty catalogue fails the test that asks first and not each later
    // one.
    for (const platform::Finding& f : findings) ADD_FAILURE() << "content catalogue: " << f.toString();
    if (catalogue.scenes.empty()) ADD_FAILURE() << "the content catalogue lists no scenes";
    return catalogue.scenes;
  }();
  return entries;
}

const std::vector<std::string>& catalogueSceneNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const platform::SceneEntry& e : catalogueEntries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

std::shared_ptr<platform::CataloguedScenes> catalogueScenes(const SceneBuilders& builders,
                                                           const std::vector<platform::SceneEntry>& extra) {
  auto source = std::make_shared<platform::CataloguedScenes>();
  auto add = [&](const platform::SceneEntry& entry) {
    // The name is copied because the entry may be gone by the time the scene loads.
    source->add(entry, [&builders, name = entry.name](platform::World& w) {
      if (auto it = builders.find(name); it != builders.end() && it->second) it->second(w);
    });
  };
  for (const platform::SceneEntry& e : catalogueEntries()) add(e);
  for (const platform::SceneEntry& e : extra) add(e);
  return source;
}

}  // namespace game_test

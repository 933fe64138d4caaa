#include "support/GameScenes.h"

#include "platform/content/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game_test {

const std::vector<std::string>& catalogueSceneNames() {
  static const std::vector<std::string> names = [] {
    std::vector<platform::Finding> findings;
    const platform::Catalogue catalogue = platform::loadCatalogue(HG_CONTENT_DIR, findings);
    for (const platform::Finding& f : findings) ADD_FAILURE() << "content catalogue: " << f.toString();
    std::vector<std::string> out;
    for (const platform::SceneEntry& e : catalogue.scenes) out.push_back(e.name);
    if (out.empty()) ADD_FAILURE() << "the content catalogue lists no scenes";
    return out;
  }();
  return names;
}

std::shared_ptr<platform::CodeSceneSource> catalogueScenes(const SceneBuilders& builders,
                                                          const std::vector<std::string>& extra) {
  auto source = std::make_shared<platform::CodeSceneSource>();
  auto add = [&](const std::string& name) {
    source->add(name, [&builders, name](platform::World& w) {
      if (auto it = builders.find(name); it != builders.end() && it->second) it->second(w);
    });
  };
  for (const std::string& name : catalogueSceneNames()) add(name);
  for (const std::string& name : extra) add(name);
  return source;
}

}  // namespace game_test

#pragma once
// What the scene fuzz target does with one input, shared with the regression test that
// replays every input the fuzzer ever crashed on.

#include "ContentTypes.h"

#include "platform/content/Instantiate.h"
#include "platform/content/SceneLoader.h"

#include <filesystem>
#include <string_view>

namespace content_test {

inline const Registry& fuzzRegistry() {
  static Registry r;
  static const bool once = (registerTypes(r), true);
  (void)once;
  return r;
}

inline const Catalogue& fuzzCatalogue() {
  static const Catalogue c = [] {
    Catalogue cat;
    cat.layers.setLayerName(8, "Horse");
    return cat;
  }();
  return c;
}

// Checks the text; when it is a valid scene, builds it into a world, copies every
// template, fires every bound event, and runs a frame. True when it was built.
inline bool exerciseSceneText(const std::filesystem::path& contentDir, std::string_view text) {
  std::vector<Finding> findings;
  auto build = prepareSceneText(contentDir, "scenes/fuzz.json", text, fuzzRegistry(), fuzzCatalogue(), findings);
  for (const Finding& f : findings) (void)f.toString();
  if (!build) return false;
  World world;
  world.setRegistry(&fuzzRegistry());
  {
    World::Assembly assembly(world);
    build->build(world);
  }
  if (GameObject* holder = world.find(kTemplatesRoot))
    for (GameObject* t : holder->children()) instantiate(world, fuzzRegistry(), *t);
  for (Kitchen* k : world.findObjectsOfType<Kitchen>(true)) {
    k->onClick.invoke();
    k->onClick.invoke(true);
    k->onClick.invoke(1.5f);
  }
  world.step();
  journal().clear();
  return true;
}

}  // namespace content_test

// Every registered component type earns its place in the bundled game: some scene of
// the catalogue (or a base scene it extends) puts it on an object, or the content
// guide names it as a designer aid. A type only named as the target of an event call
// is not a use: the scenes are built and their components counted.

#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Types whose scene is still being written. Remove a name once a bundled scene uses it
// (the test says so); the list ends empty.
const std::set<std::string> kWaitingForAScene = {};

const platform::Registry& registry() {
  static platform::Registry r;
  static const bool once = (platform::register_platform(r), game::register_game(r), true);
  (void)once;
  return r;
}

// The names listed ("- `Name` ...") under the guide's "## Designer aids" heading.
std::set<std::string> designerAids(std::string& problem) {
  std::ifstream in(std::string(HG_CONTENT_DIR) + "/README.md");
  std::set<std::string> out;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Designer aids";
    if (!inSection || line.rfind("- `", 0) != 0) continue;
    const std::size_t end = line.find('`', 3);
    if (end != std::string::npos) out.insert(line.substr(3, end - 3));
  }
  if (out.empty()) problem = "content/README.md lists no designer aids under \"## Designer aids\"";
  return out;
}

// The type names of every component the catalogue's scenes build, inactive objects and
// templates included. Scenes are built without running a hook.
std::set<std::string> usedTypes(std::string& problem) {
  platform::ContentSceneSource content(HG_CONTENT_DIR, registry());
  std::set<std::string> used;
  for (int i = 0; i < content.sceneCount(); ++i) {
    auto build = content.prepare(i);
    if (!build) {
      problem += " " + content.sceneName(i);
      continue;
    }
    platform::World world;
    world.setRegistry(&registry());
    {
      platform::World::Assembly hold(world);
      build->build(world);
      hold.cancel();
    }
    world.forEachComponent([&](platform::Component& c) {
      if (const platform::ComponentType* t = registry().typeOfComponent(c)) used.insert(t->name);
    });
  }
  if (!problem.empty()) problem = "these scenes do not build (see horse-game validate):" + problem;
  return used;
}

TEST(UnusedComponents, EveryRegisteredTypeIsUsedBySomeSceneOrIsADesignerAid) {
  std::string aidProblem, sceneProblem;
  const std::set<std::string> aids = designerAids(aidProblem);
  const std::set<std::string> used = usedTypes(sceneProblem);
  ASSERT_EQ(aidProblem, "");
  ASSERT_EQ(sceneProblem, "");

  std::set<std::string> registered;
  for (const auto& t : registry().types()) registered.insert(t->name);
  std::string unused, landed, unknown;
  for (const std::string& name : registered)
    if (!used.count(name) && !aids.count(name) && !kWaitingForAScene.count(name)) unused += " " + name;
  for (const std::string& name : kWaitingForAScene)
    if (used.count(name) || !registered.count(name)) landed += " " + name;
  for (const std::string& name : aids)
    if (!registered.count(name)) unknown += " " + name;
  EXPECT_EQ(unused, "") << "registered component types that no bundled scene uses:" << unused
                        << "\nPut each to work in a scene, or name it under \"## Designer aids\" in content/README.md.";
  EXPECT_EQ(landed, "") << "kWaitingForAScene names types a scene uses now, or that are not registered:" << landed
                        << "\nRemove them from the list.";
  EXPECT_EQ(unknown, "") << "content/README.md names designer aids that are not registered types:" << unknown;
}

}  // namespace

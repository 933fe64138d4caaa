/*
 * Builds scenes from text into a test world, using one registry shared by the whole test program.
 * The text is prepared and checked first, and the world is touched only if that yields a build;
 * otherwise the findings become a test failure. The remaining helpers collect rule findings for a
 * component and count matching log lines.
 */
#include "support/ContentScene.h"

#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Catalogue.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_test {

const platform::Registry& gameRegistry() {
  static platform::Registry registry;
  // The initialiser of this static runs on the first call only, so later calls do not register the
  // types again.
  static const bool filled = [] {
    platform::register_platform(registry);
    game::register_game(registry);
    return true;
  }();
  (void)filled;
  return registry;
}

bool buildScene(platform::World& world, std::string_view text) {
  std::vector<platform::Finding> findings;
  auto build = platform::prepareSceneText(HG_CONTENT_DIR, "scenes/test.json", text, gameRegistry(),
                                          platform::Catalogue{}, findings);
  if (!build) {
    std::string lines;
    for (const platform::Finding& f : findings) lines += f.toString() + "\n";
    ADD_FAILURE() << "the test scene does not load:\n" << lines;
    return false;
  }
  // Has to stay in scope until the build has returned.
  platform::World::Assembly hold(world);
  build->build(world);
  return true;
}

std::vector<platform::RuleFinding> ruleFindings(const platform::Registry& registry, std::string_view type,
                                                const platform::Component& component) {
  std::vector<platform::RuleFinding> out;
  // An unregistered type name gives an empty list, the same answer as a component that breaks no
  // rule.
  if (const platform::ComponentType* t = registry.find(type))
    for (const platform::ContentRule& rule : t->rules) rule(component, out);
  return out;
}

std::size_t logLinesWith(std::string_view part) {
  std::size_t n = 0;
  for (const platform::LogLine& line : platform::log::lines()) n += line.text.find(part) != std::string::npos ? 1u : 0u;
  return n;
}

}  // namespace game_test

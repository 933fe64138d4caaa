/*
 * Tests switching between scenes: which hooks run and in what order, what outlives a switch, and
 * what happens when a load fails. Hook calls are recorded as "Object:hook" strings in a shared
 * journal, and messages go to the log; the tests clear these before the step they want to observe.
 * `loadSceneNow` switches before it returns, whereas `loadScene` only requests the switch and the
 * next `step` carries it out.
 */
#include "TestSupport.h"

#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using namespace content_test;

namespace {

// `j` refers to the journal shared by all tests, so the constructor empties it and the log. "Lost"
// is listed in the catalogue but its file is never written, and "Broken" contains an unknown
// field; both serve the failure test.
struct Game {
  TempContent content;
  World world;
  std::vector<std::string>& j = journal();

  Game() {
    content.write("catalogue.json", R"({"scenes": [
      {"name": "Farm", "file": "scenes/Farm.json"},
      {"name": "Field", "file": "scenes/Field.json"},
      {"name": "Broken", "file": "scenes/Broken.json"},
      {"name": "Lost", "file": "scenes/Lost.json"}
    ]})");
    content.write("scenes/Farm.json", R"({"objects": [
      {"name": "Barn", "components": [{"type": "Probe"}]},
      {"name": "Shed", "active": false, "components": [{"type": "Probe"}]},
      {"id": "keeper", "name": "Keeper", "components": [{"type": "Keeper", "other": "#mark"}, {"type": "Probe"}],
       "children": [{"id": "mark", "name": "Mark"}]},
      {"id": "far", "name": "Far"}
    ]})");
    content.write("scenes/Field.json", R"({"objects": [{"name": "Grass", "components": [{"type": "Probe"}]}]})");
    content.write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "oops": 1}]}]})");
    world.setRegistry(&testRegistry());
    world.setSceneSource(std::make_shared<ContentSceneSource>(content.dir(), testRegistry()));
    j.clear();
    log::clear();
  }
};

TEST(ContentSceneLoad, ActiveObjectsAreCreatedAtLoadInactiveOnesAtFirstActivation) {
  Game g;
  ASSERT_TRUE(g.world.loadSceneNow("Farm")) << loggedErrors();
  EXPECT_EQ(g.world.activeSceneName(), "Farm");
  EXPECT_EQ(g.world.activeSceneIndex(), 0);
  // Must be an ASSERT, because the next line slices four entries and would run past the end of a
  // shorter journal.
  ASSERT_GE(g.j.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(g.j.begin(), g.j.begin() + 4),
            (std::vector<std::string>{"Barn:create", "Barn:enable", "Keeper:create", "Keeper:enable"}));
  g.world.step();
  EXPECT_EQ(std::count(g.j.begin(), g.j.end(), "Barn:start") + std::count(g.j.begin(), g.j.end(), "Keeper:start"), 2);
  // `rfind` at position 0 is a prefix test, so this counts every entry belonging to Shed.
  EXPECT_EQ(std::count_if(g.j.begin(), g.j.end(), [](const std::string& l) { return l.rfind("Shed", 0) == 0; }), 0);
  g.j.clear();
  g.world.find("Shed")->setActive(true);
  // The hooks run inside `setActive`, with no `step` in between.
  EXPECT_EQ(g.j, (std::vector<std::string>{"Shed:create", "Shed:enable"}));
}

TEST(ContentSceneLoad, AKeptObjectSurvivesAndItsReferenceIntoTheOldSceneReadsEmpty) {
  Game g;
  ASSERT_TRUE(g.world.loadSceneNow(0)) << loggedErrors();
  g.world.step();
  Keeper* keeper = g.world.find("Keeper")->getComponent<Keeper>();
  ASSERT_TRUE(g.world.survivesLoads(keeper->gameObject()));
  EXPECT_EQ(keeper->other.get(), g.world.find("Keeper/Mark"));  // inside the kept tree: survives too

  g.j.clear();
  g.world.loadScene("Field");
  EXPECT_EQ(g.world.activeSceneName(), "Farm");  // deferred to the end of the frame
  g.world.step();
  EXPECT_EQ(g.world.activeSceneName(), "Field");
  EXPECT_EQ(g.world.activeSceneIndex(), 1);
  // The old scene is torn down before the new one is built, and the kept object hears about the
  // load last. Keeper's own Probe adds no disable or destroy entry.
  EXPECT_EQ(g.j, (std::vector<std::string>{"Barn:disable", "Barn:destroy", "Grass:create", "Grass:enable",
                                           "Keeper:sceneLoaded"}));
  EXPECT_EQ(g.world.find("Barn"), nullptr);
  EXPECT_TRUE(g.world.find("Keeper"));
  // Still set because Mark is a child of Keeper. The next test covers a target outside the kept
  // tree.
  EXPECT_TRUE(keeper->other);
}

TEST(ContentSceneLoad, ReferencesIntoAnUnloadedSceneReadEmpty) {
  Game g;
  // Replaces the fixture's Farm before it is first loaded, making Far a separate root that doesn't
  // survive with Keeper.
  g.content.write("scenes/Farm.json", R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Keeper", "other": "#far"}]}, {"id": "far", "name": "Far"}]})");
  ASSERT_TRUE(g.world.loadSceneNow("Farm")) << loggedErrors();
  Keeper* keeper = g.world.find("Keeper")->getComponent<Keeper>();
  ASSERT_EQ(keeper->other.get(), g.world.find("Far"));
  ASSERT_TRUE(g.world.loadSceneNow(1));
  // `keeper` itself is still valid because its object is kept; only the reference to the destroyed
  // Far turns empty.
  EXPECT_FALSE(keeper->other);
}

TEST(ContentSceneLoad, UnknownNamesAndBrokenScenesChangeNothing) {
  Game g;
  ASSERT_TRUE(g.world.loadSceneNow("Field")) << loggedErrors();
  g.world.step();
  g.j.clear();

  g.world.loadScene("Nowhere");
  g.world.step();
  EXPECT_TRUE(log::contains("Scene 'Nowhere' couldn't be loaded: it is not in the scene list"));
  EXPECT_EQ(g.world.activeSceneName(), "Field");

  g.world.loadScene("Broken");
  g.world.step();
  // Line and column count from 1 and point at the value: the 1 after "oops" is the 69th character.
  EXPECT_TRUE(log::contains("error: scenes/Broken.json:1:69: /objects/0/components/0/oops: unknown field 'oops' of "
                            "Probe (fields: none)"))
      << loggedErrors();
  EXPECT_TRUE(log::contains("Scene 'Broken' (scenes/Broken.json) not loaded: 1 error(s)"));
  EXPECT_FALSE(g.world.loadSceneNow("Lost"));
  EXPECT_TRUE(log::contains("error: scenes/Lost.json: file not found or not readable"));
  EXPECT_EQ(g.world.activeSceneName(), "Field");
  EXPECT_TRUE(g.world.find("Grass"));
  EXPECT_TRUE(g.j.empty());  // nothing was torn down or built
}

TEST(ContentSceneLoad, EditedFilesAreReadAgain) {
  Game g;
  ASSERT_TRUE(g.world.loadSceneNow("Field"));
  g.content.write("scenes/Field.json", R"({"objects": [{"name": "Meadow, freshly mown"}]})");
  // Loading the scene that is already active must be a real load that returns to the file, not a
  // shortcut.
  ASSERT_TRUE(g.world.loadSceneNow("Field"));
  EXPECT_TRUE(g.world.find("Meadow, freshly mown"));
}

TEST(ContentSceneLoad, ABrokenCatalogueLeavesNoScenes) {
  TempContent content;
  content.write("catalogue.json", R"({"scenes": [{"name": "A", "file": "scenes/a.json"}], "extra": 1})");
  log::clear();
  ContentSceneSource source(content.dir(), testRegistry());
  // Entry "A" is well formed, yet one unknown key rejects the whole catalogue.
  EXPECT_EQ(source.sceneCount(), 0);
  EXPECT_TRUE(log::contains("error: catalogue.json:1:63: /extra: unknown key 'extra' (the catalogue has: scenes, "
                            "layers, assets)"));
}

}  // namespace

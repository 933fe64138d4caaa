// The bundled game finds its scenes through the catalogue's kinds and modes: renaming
// every scene in the catalogue changes nothing about which scene follows which.

#include "TestSupport.h"

#include "register_game.h"

#include "platform/prefs/PrefsService.h"
#include "platform/RegisterPlatform.h"
#include "platform/content/SceneLoader.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/services/ServiceConfig.h"
#include "play/gameManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;
using namespace content_test;

namespace {

// A copy of the bundled content with each scene name prefixed, loaded into a full game world. The
// world is given plain pointers to `registry` and `store`, so it is declared after them and
// destroyed before them.
struct RenamedGame {
  TempContent content;
  Registry registry;
  MemoryPrefs store;
  World world;

  RenamedGame() {
    std::filesystem::copy(HG_CONTENT_DIR, content.dir(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    std::stringstream read;
    read << std::ifstream(content.dir() / "catalogue.json").rdbuf();
    std::string text = read.str();
    const std::string key = R"("name": ")";
    // The search resumes behind the matched key, at the inserted prefix, so no name is matched
    // twice. Keys must be spaced exactly as in the pattern, and "aliases" entries are left as they
    // were.
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size()))
      text.insert(at + key.size(), "Renamed ");
    content.write("catalogue.json", text);
    register_platform(registry);
    game::register_game(registry);
    world.setRegistry(&registry);
    world.system<platform::PrefsService>().setStore(&store);
    ServiceConfig{}.applyTo(world);
    world.setSceneSource(std::make_shared<ContentSceneSource>(content.dir(), registry));
    // Drops what the set-up logged, so that it does not mix with the messages of the test itself.
    log::clear();
  }
};

TEST(BundledScenes, TheStartUpAndTheGameplayMenuButtonReachTheMainMenuUnderAnyName) {
  RenamedGame g;
  ASSERT_TRUE(g.world.loadSceneNow(0)) << loggedErrors();
  g.world.run(9.0);  // the splash's app-open advert covers the hand-over
  EXPECT_EQ(g.world.activeSceneName(), "Renamed 02_MainMenu") << loggedErrors();

  g.store.setInt("SceneNumber", 3);
  ASSERT_TRUE(g.world.loadSceneNow("Renamed 10_EquestrainMode")) << loggedErrors();
  g.world.run(1.0);
  game::gameManager* gm = game::gameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  // The button is pressed through the live manager, which exists only after the gameplay scene has
  // loaded, and the fixed wait then covers the way back to the menu.
  gm->Menu();
  g.world.run(8.0);
  EXPECT_EQ(g.world.activeSceneName(), "Renamed 02_MainMenu") << loggedErrors();
  EXPECT_EQ(g.world.sceneIndexOf("MainMenu"), 2) << "the store's names are aliases";
  EXPECT_EQ(g.world.sceneIndexOf("LevelSelection"), 7);
}

}  // namespace

// The loading screen of the menus, placed from scene content into a menu scene.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "frontend/Loading.h"

#include <gtest/gtest.h>

namespace {

using namespace game_test;
using game::Loading;

// The main menu holding a loading screen with its panel, title and advert picture.
struct Menu {
  Launch l;
  explicit Menu(std::string_view settings = {}) : l(settings) {
    // The menu scene is loaded first because the content is built into the active scene.
    l.world.loadSceneNow("02_MainMenu");
    EXPECT_TRUE(buildScene(l.world, R"({
        "assets": {"sprites": [{"name": "title", "size": [400, 100]}, {"name": "advert", "size": [300, 250]}]},
        "objects": [
          {"name": "Loader", "components": [{"type": "Loading", "LoadingObj": "#panel",
                                             "LoadingTitile": "#title", "LoadingAd": "advert"}]},
          {"id": "panel", "name": "LoadingPanel", "active": false, "children": [
            {"id": "title", "name": "Title", "components": [{"type": "Image", "sprite": "title"}]}]}]})"));
    // The step starts the component, which sets the static instance that loading() dereferences.
    l.world.step();
  }
  Loading& loading() { return *Loading::instance; }
  std::string title() { return l.world.find("LoadingPanel/Title")->getComponent<Image>()->sprite->name; }
};

TEST(Loading, ShowsThePanelAndLoadsTheSceneByIndexAfterTwoSecondsAndTheLoadTime) {
  Menu m;
  ASSERT_TRUE(Loading::instance);
  // The arguments are the scene's index and the load time. Two fixed seconds are added to the 3,
  // so the change is due at 5.0: at 4.9 the menu is still active, at 5.1 scene 7 is.
  m.loading().LoadingScreen(7, 3.0f);
  EXPECT_TRUE(m.l.world.find("LoadingPanel")->activeSelf());
  m.l.world.run(4.9);
  EXPECT_EQ(m.l.world.activeSceneName(), "02_MainMenu");
  m.l.world.run(0.2);
  EXPECT_EQ(m.l.world.activeSceneIndex(), 7);
}

TEST(Loading, TheTitleTurnsIntoTheAdvertPictureOnlyOnline) {
  // The default settings count as online, and "network=none" takes the connection away.
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    {
      // The inner blocks end one menu before the next begins, so the shared static instance
      // belongs to the menu under test. The title is read with no step in between, so the swap
      // happens within the call.
      Menu m(online ? "" : "network=none");
      m.loading().LoadingScreen(7, 3.0f);
      EXPECT_EQ(m.title(), online ? "advert" : "title");
    }
    {
      Menu m(online ? "" : "network=none");
      m.loading().SetLoadingText();
      EXPECT_EQ(m.title(), online ? "advert" : "title");
      EXPECT_FALSE(m.l.world.find("LoadingPanel")->activeSelf()) << "the operation only swaps the title";
    }
  }
}

}  // namespace

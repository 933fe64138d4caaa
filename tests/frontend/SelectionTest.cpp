// The mode and level selection screens, built from scene content in their catalogue
// scenes.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "frontend/ModeSelection.h"
#include "frontend/levelManager.h"

#include "platform/prefs/PrefsService.h"
#include "platform/anim/Animation.h"
#include "platform/input/InputSystem.h"
#include "platform/services/BannerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace game_test;
using game::levelManager;
using game::ModeSelection;

// Tests the two screens that lead from a chosen mode to a gameplay scene. JSON content is built
// into a started game by Screen or Levels, then driven by calling the components or clicking their
// buttons, and the results are read from object flags, the preference store, the log and the
// active scene name. The preference SceneNumber joins the two halves: the mode screen writes it,
// and the level screen picks its container, unlock keys and gameplay scene by it. Timed loads are
// checked a frame or two either side of the moment they are due.
constexpr const char* kModes = R"({"objects": [
    {"name": "Modes", "components": [{"type": "ModeSelection", "ModeBtns": ["#free", "#story", "#equestrian"],
                                      "PlayBtn": "#play", "Loading": "#loading", "LoadingTitile": "#title",
                                      "LoadingAd": "LoadingAdvert"}]},
    {"id": "free", "name": "Free", "children": [{"name": "Highlight", "active": false}]},
    {"id": "story", "name": "Story", "children": [{"name": "Highlight", "active": false}]},
    {"id": "equestrian", "name": "Equestrian", "children": [{"name": "Highlight", "active": false}]},
    {"id": "play", "name": "Play", "components": [{"type": "Button", "interactable": false}]},
    {"id": "loading", "name": "Loading", "active": false, "children": [
      {"id": "title", "name": "Title", "components": [{"type": "Image", "sprite": "GameTitle"}]}]}],
  "assets": {"sprites": [{"name": "GameTitle", "size": [512, 256]}, {"name": "LoadingAdvert", "size": [600, 300]}]}})";

// A started game whose menu chain has reached `scene`, which then gets `content`.
struct Screen {
  Launch l;
  Screen(const char* scene, const std::string& content, std::string_view settings = "consentknown=1")
      : l(settings) {
    l.startUp();
    // Loaded before the content is built, so the objects join this scene and a test can watch the
    // active scene name leave it.
    l.world.loadSceneNow(scene);
    EXPECT_TRUE(buildScene(l.world, content));
    // One step passes before a test looks at the screen, so that the new components have started.
    l.world.step();
  }
  // The path must name an existing object, as the result of find is used directly.
  bool active(const std::string& path) { return l.world.find(path)->activeSelf(); }
  Button& button(const std::string& path) { return *l.world.find(path)->getComponent<Button>(); }
};

TEST(ModeSelection, AModeButtonStoresTheModeHighlightsItAndOpensPlay) {
  Screen s("03_ModeSelection", kModes);
  ModeSelection& modes = *s.l.world.find("Modes")->getComponent<ModeSelection>();
  // Mode 1 goes first so that choosing mode 3 has a highlight to switch off. Modes count from 1,
  // so 3 is the third entry of ModeBtns.
  modes.SelectMode(1);
  modes.SelectMode(3);
  EXPECT_EQ(s.l.store.getInt("SceneNumber"), 3);
  EXPECT_FALSE(s.active("Free/Highlight"));
  EXPECT_TRUE(s.active("Equestrian/Highlight"));
  EXPECT_TRUE(s.button("Play").interactable);
}

TEST(ModeSelection, AModeWithoutAButtonChangesNothing) {
  // With three buttons the valid modes are 1 to 3; 0 and 4 are the nearest numbers outside, and -1
  // is a negative one.
  for (int mode : {0, 4, -1}) {
    SCOPED_TRACE(mode);
    Screen s("03_ModeSelection", kModes);
    // A valid mode is stored first, so the check below shows that the rejected number neither
    // replaced nor cleared it.
    s.l.store.setInt("SceneNumber", 2);
    s.l.world.find("Modes")->getComponent<ModeSelection>()->SelectMode(mode);
    EXPECT_EQ(s.l.store.getInt("SceneNumber"), 2);
    EXPECT_FALSE(s.button("Play").interactable);
    EXPECT_EQ(log::count(fmt::format("Mode {} has no mode button (there are 3); the mode stays as it was", mode)), 1u);
  }
}

TEST(ModeSelection, PlayLoadsTheNextScreenAfterOneAndThreeSecondsBehindTheCustomBanner) {
  Screen s("03_ModeSelection", kModes);
  MobAdsNetwork& ads = *s.l.ads();
  // Called without selecting a mode: the method starts the load by itself, whatever the state of
  // the Play button.
  s.l.world.find("Modes")->getComponent<ModeSelection>()->OnPlayBtn();
  EXPECT_TRUE(s.active("Loading"));
  EXPECT_EQ(s.l.world.find("Loading/Title")->getComponent<Image>()->sprite->name, "LoadingAdvert");
  // One frame past the first second, when the custom banner has taken the place of the normal one.
  s.l.world.run(1.0 + kFrame);
  EXPECT_TRUE(ads.customBannerView->isShowing());
  EXPECT_FALSE(ads.bannerView->isShowing());
  // Brings the total to one frame short of 4 s: (1 + one frame) + (3 - two frames). The next two
  // frames end one frame past 4 s, so the scene change is pinned to that short span.
  s.l.world.run(3.0 - 2 * kFrame);
  EXPECT_EQ(s.l.world.activeSceneName(), "03_ModeSelection");
  s.l.world.run(2 * kFrame);
  EXPECT_EQ(s.l.world.activeSceneName(), "04_Horse Selection");
  // Arriving in the next scene swaps the banners back.
  EXPECT_TRUE(ads.bannerView->isShowing());
  EXPECT_FALSE(ads.customBannerView->isShowing());
}

TEST(ModeSelection, TheTitleStaysWhenOfflineOrTheProbeFailed) {
  // The first setting takes the network away, the second leaves it and makes the probe fail; in
  // both cases the sprite must not become LoadingAdvert.
  for (const char* settings : {"consentknown=1 network=none", "consentknown=1 ping=none"}) {
    SCOPED_TRACE(settings);
    Screen s("03_ModeSelection", kModes, settings);
    s.l.world.run(4.0);  // the probe times out after 3 s
    s.l.world.find("Modes")->getComponent<ModeSelection>()->OnPlayBtn();
    EXPECT_EQ(s.l.world.find("Loading/Title")->getComponent<Image>()->sprite->name, "GameTitle");
  }
}

TEST(ModeSelection, EscapeGoesBackOneScreenPerPressEvenWhenHeld) {
  // Two screens in a row that go back on Escape: acting on the held key, the second
  // would go back again in the frame after it arrives.
  MemoryPrefs store;
  World world;
  world.system<platform::PrefsService>().setStore(&store);
  SceneBuilders builders;
  // Both scenes get the mode screen, so each of them goes back on Escape. The content has to come
  // from the scene source here, because the world loads the second scene by itself while the
  // frames run.
  for (const char* name : {"03_ModeSelection", "04_Horse Selection"})
    builders[name] = [](World& w) { buildScene(w, kModes); };
  world.setSceneSource(catalogueScenes(builders));
  world.loadSceneNow("04_Horse Selection");
  auto& keys = world.system<InputSystem>().driver();
  keys.hold("Escape");
  // Six frames leave room for a second step back, so stopping at 03_ModeSelection shows that the
  // held key counted once.
  world.runFrames(6);
  EXPECT_EQ(world.activeSceneName(), "03_ModeSelection");
  keys.release("Escape");
  world.runFrames(3);
  EXPECT_EQ(world.activeSceneName(), "03_ModeSelection") << "no key, no move";
  // After the release this is a new press, and it moves exactly one scene further back.
  keys.press("Escape");
  world.runFrames(3);
  EXPECT_EQ(world.activeSceneName(), "02_MainMenu");
}

// ---------------------------------------------------------------------------------
// Level selection

// Three containers (one per mode) of `levels` buttons, each with its lock and highlight.
std::string levelScreen(int levels, const std::string& manager = R"("gamePlayScenes": "Multiple")") {
  // The text is built from the inside out: buttons, then containers, then the whole scene. In the
  // format strings doubled braces become the braces of the JSON, and single pairs take the
  // arguments.
  std::string containers;
  for (int mode = 1; mode <= 3; ++mode) {
    std::string buttons;
    // Button i sits at x = 150 * i and passes i to levelSetting, so four levels give L1 to L4 at
    // 150, 300, 450 and 600. Lock must stay the first child, because locks() reads child 0 as the
    // lock icon.
    for (int i = 1; i <= levels; ++i)
      buttons += fmt::format(
          R"({}{{"name": "L{}", "components": [{{"type": "UiRect", "anchoredPosition": [{}, 500]}},
             {{"type": "Button", "onClick": [{{"target": "#levels",
             "type": "levelManager", "op": "levelSetting", "arg": {}}}]}}],
             "children": [{{"name": "Lock"}}, {{"name": "Highlight", "active": false}}]}})",
          i > 1 ? "," : "", i, 150 * i, i);
    // Containers start inactive, so an active one has been shown by the manager. The comma goes
    // before each entry except the first, which keeps the list valid JSON.
    containers += fmt::format(R"({}{{"id": "mode{}", "name": "Mode{}", "active": false, "children": [{}]}})",
                              mode > 1 ? "," : "", mode, mode, buttons);
  }
  // The manager argument is pasted in as raw members of the component, so it must be one or more
  // JSON members without a trailing comma. Next starts not interactable and with its animation
  // disabled, which lets a test see a chosen level switch both on.
  return fmt::format(R"({{"objects": [
      {{"id": "levels", "name": "Levels", "components": [{{"type": "levelManager", {},
        "LevelBtnsContainer": ["#mode1", "#mode2", "#mode3"], "NextBtn": "#next", "Loading": "#loading"}}]}},
      {{"name": "Containers", "components": [{{"type": "Canvas"}}], "children": [{}]}},
      {{"id": "next", "name": "Next", "components": [{{"type": "Button", "interactable": false}},
        {{"type": "Animation", "enabled": false, "clips": [{{"name": "Pulse", "length": 1}}]}}]}},
      {{"id": "loading", "name": "Loading", "active": false}}]}})",
                     manager, containers);
}

// The level screen with chosen preferences. Screen gets an empty object as content, because the
// real content may only be built after the preferences are in place. An empty function for stored
// leaves the store as the start-up left it.
struct Levels : Screen {
  explicit Levels(std::function<void(MemoryPrefs&)> stored, int levels = 4,
                  const std::string& manager = R"("gamePlayScenes": "Multiple")")
      : Screen("07_LevelSelection", "{}") {
    // The preferences must be there before the manager starts, since it takes the mode and the
    // unlock keys from them. Clearing the log afterwards lets the tests count messages of this
    // screen alone.
    if (stored) stored(l.store);
    log::clear();
    EXPECT_TRUE(buildScene(l.world, levelScreen(levels, manager)));
    l.world.step();
  }
  levelManager& manager() { return *l.world.find("Levels")->getComponent<levelManager>(); }
  // "o" open, "x" locked, per button of a mode's container.
  std::string locks(int mode) {
    // Goes through the children in order, so character i belongs to level i + 1. Each child needs
    // a Button and a lock icon as its first child; the icon's flag is checked to be the opposite
    // of interactable on the way.
    std::string out;
    GameObject* c = l.world.find("Containers/Mode" + std::to_string(mode));
    for (std::size_t i = 0; i < c->childCount(); ++i) {
      const bool open = c->child(i)->getComponent<Button>()->interactable;
      EXPECT_NE(open, c->child(i)->child(0)->activeSelf()) << "the lock icon shows exactly when locked";
      out += open ? 'o' : 'x';
    }
    return out;
  }
};

TEST(LevelSelection, ShowsTheModesLevelsOpenOnlyWhereTheUnlockKeyIsOne) {
  Levels fresh([](MemoryPrefs& s) { s.setInt("SceneNumber", 2); });
  EXPECT_TRUE(fresh.active("Containers/Mode2"));
  EXPECT_FALSE(fresh.active("Containers/Mode1"));
  // Nothing was unlocked beforehand, yet level 1 is open: the screen writes its key itself, as the
  // next check shows. Keys count levels from 0, so L1 belongs to levels_2_0 and L4 to levels_2_3.
  EXPECT_EQ(fresh.locks(2), "oxxx");
  EXPECT_EQ(fresh.l.store.getInt("levels_2_0"), 1);
  EXPECT_TRUE(log::contains("levels_____levels_2_0"));
  EXPECT_TRUE(log::contains("levels__False___levels_2_1"));

  Levels later([](MemoryPrefs& s) {
    s.setInt("SceneNumber", 2);
    s.setInt("levels_2_1", 1);
    s.setInt("levels_2_2", 2);  // only 1 opens a level
    s.setInt("levels_1_3", 1);  // another mode's unlock
  });
  // L1 is open from the start and L2 through levels_2_1 = 1. L3 has the value 2 and L4 has a key
  // of mode 1 only, so both stay locked.
  EXPECT_EQ(later.locks(2), "ooxx");
}

TEST(LevelSelection, ALevelButtonStoresTheLevelHighlightsItAndLoadsTheModesGameplayScene) {
  Levels s([](MemoryPrefs& st) {
    st.setInt("SceneNumber", 3);
    st.setInt("levels_3_1", 1);
  });
  // Clicking through UiSystem also covers the onClick entry of the content, which calls
  // levelSetting with 2. L2 accepts the click because levels_3_1 was stored as 1.
  ASSERT_TRUE(s.l.world.system<UiSystem>().click(s.button("Containers/Mode3/L2")).clicked());
  EXPECT_EQ(s.l.store.getInt("Level_Number"), 2);
  EXPECT_TRUE(s.active("Containers/Mode3/L2/Highlight"));
  EXPECT_FALSE(s.active("Containers/Mode3/L1/Highlight"));
  EXPECT_TRUE(s.button("Next").interactable);
  EXPECT_TRUE(s.l.world.find("Next")->getComponent<Animation>()->enabled());
  EXPECT_TRUE(s.active("Loading"));
  EXPECT_FALSE(s.l.world.system<UiSystem>().click(s.button("Containers/Mode3/L3")).clicked()) << "locked";
  // Two frames short of 4 s the old scene must still be active; the three frames further down end
  // one frame past 4 s, when the gameplay scene of mode 3 is up.
  s.l.world.run(4.0 - 2 * kFrame);
  EXPECT_EQ(s.l.world.activeSceneName(), "07_LevelSelection");
  EXPECT_TRUE(s.l.ads()->customBannerView->isShowing());
  s.l.world.run(3 * kFrame);
  EXPECT_EQ(s.l.world.activeSceneName(), "10_EquestrainMode");
}

TEST(LevelSelection, AModeWithoutAContainerShowsNoLevelsAndWritesNoKey) {
  // Mode 0 is what the screen reads when no mode is stored, so that round writes nothing; 4 is one
  // past the last container.
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    Levels s([mode](MemoryPrefs& st) {
      if (mode) st.setInt("SceneNumber", mode);
    });
    for (int m = 1; m <= 3; ++m) EXPECT_FALSE(s.active("Containers/Mode" + std::to_string(m)));
    EXPECT_FALSE(s.l.store.hasKey(fmt::format("levels_{}_0", mode)));
    EXPECT_EQ(log::count(fmt::format("Mode {} has no level buttons (3 container(s)); no level is shown", mode)), 1u);
    s.manager().levelSetting(1);
    EXPECT_FALSE(s.l.store.hasKey("Level_Number")) << "no buttons, no level";
    // Called directly, without a usable button. The five seconds that follow are longer than the 4
    // s a load takes, so a load started by mistake would show.
    s.manager().NextSceneBtn();
    s.l.world.run(5.0);
    EXPECT_EQ(s.l.world.activeSceneName(), "07_LevelSelection");
  }
}

TEST(LevelSelection, ALevelNumberWithoutAButtonStoresAndLoadsNothing) {
  // Four buttons make 1 to 4 valid; 0 and 5 are the nearest numbers outside, and -2 is a negative
  // one.
  for (int level : {0, 5, -2}) {
    SCOPED_TRACE(level);
    Levels s([](MemoryPrefs& st) { st.setInt("SceneNumber", 2); });
    s.manager().levelSetting(level);
    EXPECT_FALSE(s.l.store.hasKey("Level_Number"));
    EXPECT_FALSE(s.active("Loading"));
    EXPECT_FALSE(s.button("Next").interactable);
  }
}

TEST(LevelSelection, OneContainerForEveryModeWithAShortButtonListGrowsToItsButtons) {
  // With "Single" the first container serves mode 3 too, while the unlock keys keep the number of
  // the stored mode. The content lists one of the four buttons, and the list has to grow to four
  // before level 4 can be chosen.
  Levels s([](MemoryPrefs& st) { st.setInt("SceneNumber", 3); }, 4,
           R"("gamePlayScenes": "Single", "levelButton": ["Containers/Mode1/L1"])");
  EXPECT_TRUE(s.active("Containers/Mode1"));
  EXPECT_EQ(s.manager().levelButton.size(), 4u);
  EXPECT_EQ(s.locks(1), "oxxx") << "the locks of the stored mode";
  EXPECT_EQ(s.l.store.getInt("levels_3_0"), 1);
  s.manager().levelSetting(4);
  EXPECT_EQ(s.l.store.getInt("Level_Number"), 4);
}

TEST(LevelSelection, ButtonsWithoutLockOrHighlightStillLockAndChoose) {
  Screen s("07_LevelSelection", "{}");
  s.l.store.setInt("SceneNumber", 1);
  // The content leaves out locks, highlights and the Next button, so both locking and choosing
  // have to work without them.
  EXPECT_TRUE(buildScene(s.l.world, R"({"objects": [
      {"id": "levels", "name": "Levels", "components": [{"type": "levelManager",
        "LevelBtnsContainer": ["#c"], "Loading": "#loading"}]},
      {"id": "c", "name": "C", "active": false, "children": [
        {"name": "Bare1", "components": [{"type": "Button"}]},
        {"name": "Bare2", "components": [{"type": "Button"}]},
        {"name": "NoButton"}]},
      {"id": "loading", "name": "Loading", "active": false}]})"));
  s.l.world.step();
  EXPECT_TRUE(s.button("C/Bare1").interactable);
  EXPECT_FALSE(s.button("C/Bare2").interactable);
  // The third child has no Button and still counts as level 3.
  s.l.world.find("Levels")->getComponent<levelManager>()->levelSetting(3);
  EXPECT_EQ(s.l.store.getInt("Level_Number"), 3);
  EXPECT_TRUE(s.active("Loading"));
}

TEST(LevelSelection, BackGoesStraightToTheSceneBeforeAndEscapeDoesNothing) {
  Levels s([](MemoryPrefs& st) { st.setInt("SceneNumber", 1); });
  s.l.world.system<InputSystem>().driver().press("Escape");
  s.l.world.runFrames(3);
  EXPECT_EQ(s.l.world.activeSceneName(), "07_LevelSelection");
  s.manager().BackSceneBtn();
  // A single step is enough, because going back has none of the 4 s wait of going on.
  s.l.world.step();
  EXPECT_EQ(s.l.world.activeSceneName(), "06_Player Selection");
}

}  // namespace

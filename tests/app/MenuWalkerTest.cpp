// The built-in player on the bundled game: through the screens from the start-up scene,
// and through a chat at a reading pace.

#include "horse-game/MenuWalker.h"
#include "horse-game/Scenario.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "platform/content/Catalogue.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

app::SessionSettings bundled() {
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  return settings;
}

// Steps the player until `done`, or `seconds` of real time have passed.
bool playUntil(app::Session& s, app::ScriptedPlayer& p, const std::function<bool()>& done, double seconds) {
  // The limit is measured on the world's own clock, which moves as the loop steps it, so a slow
  // machine does not shorten the time allowed.
  const double end = s.world().time().realtime + seconds;
  while (!done() && s.world().time().realtime < end) {
    p.update();
    s.world().step();
  }
  // Asked once more after the loop, so a condition that comes true on the very last step still
  // counts.
  return done();
}

TEST(MenuWalker, GoesFromTheStartUpToTheFirstLevelOfTheChosenMode) {
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    app::Session s(bundled());
    ASSERT_TRUE(s.start("0"));
    app::ScriptedPlayer player(s);
    player.walkMenus({.mode = mode});
    // Taken from the catalogue, so the test does not depend on the order of the scenes.
    const int target = s.content().catalogue().gameplayScene(mode);
    ASSERT_TRUE(playUntil(s, player, [&] { return s.world().activeSceneIndex() == target; }, 120.0))
        << "stopped at " << s.world().activeSceneName() << ": " << player.menus()->problem();
    EXPECT_EQ(s.prefs().getInt("SceneNumber"), mode);
    EXPECT_EQ(s.prefs().getInt("Level_Number"), 1);
    EXPECT_EQ(s.prefs().getInt("Consent"), 1) << "the notice was shown and answered";
  }
}

TEST(MenuWalker, ALockedLevelStopsTheWalkWithTheReason) {
  app::Session s(bundled());
  s.prefs().setInt("SceneNumber", 2);
  ASSERT_TRUE(s.start("07_LevelSelection"));
  app::ScriptedPlayer player(s);
  player.walkMenus({.mode = 2, .level = 3});
  // The result is not needed: if time runs out the problem is still empty and the next comparison
  // fails.
  playUntil(s, player, [&] { return !player.menus()->problem().empty(); }, 10.0);
  EXPECT_EQ(player.menus()->problem(), "level 3 of the story missions is locked: winning level 2 unlocks it");
  // Runs on without updating the player, so a scene change already under way would show up in the
  // name below.
  s.world().run(5.0);
  EXPECT_EQ(s.world().activeSceneName(), "07_LevelSelection");
}

// The mode asked for wins over the one kept, and 0 means none in either place. With kept 1 and
// asked 3, 3 is stored; with neither, 2 is.
TEST(Session, AMenuPastTheModeSelectionStartsWithTheModeAskedForOrTheOneKept) {
  struct Case {
    int kept, asked, stored;
  };
  for (const Case c : {Case{0, 0, 2}, Case{0, 3, 3}, Case{1, 0, 1}, Case{1, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", asked " << c.asked);
    app::Session s(bundled());
    // A kept mode of 0 is left unset rather than written as 0, so that case starts with no stored
    // value at all.
    if (c.kept > 0) s.prefs().setInt("SceneNumber", c.kept);
    app::StartPoint point{"07_LevelSelection", c.asked, 0};
    std::string error;
    bool usage = false;
    ASSERT_TRUE(s.startAt(point, error, usage)) << error;
    EXPECT_EQ(s.prefs().getInt("SceneNumber"), c.stored);
  }
}

TEST(ScriptedPlayer, ReadsEachChatMessageBeforeSteppingOn) {
  app::Session s(bundled());
  s.prefs().setInt("SceneNumber", 2);
  ASSERT_TRUE(s.start("09_StoryMode"));
  app::ScriptedPlayer player(s);
  platform::GameObject* first = s.world().find("Levels/Level1/TalkToTheFarmer/Chat/Message1");
  platform::GameObject* second = s.world().find("Levels/Level1/TalkToTheFarmer/Chat/Message2");
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(playUntil(s, player, [&] { return first->activeInHierarchy(); }, 60.0));
  // The first message has just become active; the time until the second one does is how long the
  // player stayed on it.
  const double shown = s.world().time().realtime;
  ASSERT_TRUE(playUntil(s, player, [&] { return second->activeInHierarchy(); }, 30.0));
  const double read = s.world().time().realtime - shown;
  const double needed = app::ScriptedPlayer::readingTime(first->getComponent<platform::Text>()->text);
  EXPECT_GE(read, needed);
  // The upper bound catches a player that waits far longer than the text needs; 0.6 s is the room
  // left for the click and the change of message.
  EXPECT_LE(read, needed + 0.6);
}

TEST(ScenarioRun, AGameThatQuitsEndsTheRun) {
  app::Session session(bundled());
  app::ScenarioFile file;
  std::string error;
  // Error messages number these lines from 1, so adding or removing one changes the number
  // searched for at the end.
  ASSERT_TRUE(app::parseScenario("quit.scn",
                                 "start 02_MainMenu\n"
                                 "frames 2\n"
                                 "call MainMenuController.OnExit\n"
                                 "call MainMenuController.ExitYes\n"
                                 "expect scene 02_MainMenu\n"
                                 "wait 1\n"
                                 "expect scene 02_MainMenu\n",
                                 file, error));
  std::ostringstream out;
  app::ScenarioResult r = app::runScenario(session, file, out);
  EXPECT_EQ(r.failures, 1) << out.str();
  EXPECT_NE(out.str().find("quit.scn:6: not run: the game has quit"), std::string::npos);
}

}  // namespace

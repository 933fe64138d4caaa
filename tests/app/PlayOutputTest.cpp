// What `play` prints: texts once settled, clocks where they start and stop, pings counted,
// the reasons a run ends, and the store's warnings reaching the person.

#include "horse-game/PlayOutput.h"

#include "monetisation/EquestrainLife.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/timeline/Timeline.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Keeps the store in memory, so a test leaves no progress on disk and begins without what an
// earlier run saved. Tests that need a real file turn memoryStore off again and give a dataDir.
app::SessionSettings memorySettings() {
  app::SessionSettings s;
  s.contentDir = HG_CONTENT_DIR;
  s.memoryStore = true;
  return s;
}

// Counts by searching again from one character past each hit, so overlapping matches count too:
// "aa" occurs twice in "aaa". The part must not be empty, since an empty string is found at each
// position.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PlayOutput, TextsTypedTogetherPrintOnceSettledAClockWhereItStartsAndStopsAPingOnceCounted) {
  app::Session session(memorySettings());
  ASSERT_TRUE(session.start("02_MainMenu"));
  std::ostringstream out, json;
  app::PlayOutput output(session, out, app::PlayDetail::Normal, &json);
  app::ScriptedPlayer player(session);
  platform::Timeline& tl = session.timeline();
  const std::string story = "Dark clouds";
  // The story has 11 characters, so this runs 11 frames. The texts grow by one letter a frame, the
  // clock goes from 02:58 to 02:48, and a ping comes at i = 3, 6 and 9.
  for (std::size_t i = 1; i <= story.size(); ++i) {
    // Two widgets type letter by letter in the same frames while a clock runs.
    tl.record("text", "Test/Warning: " + story.substr(0, i));
    tl.record("text", "Test/Other: " + std::string(i, 'x'));
    // The seconds stay between 58 and 48, so they have two digits without padding.
    tl.record("text", "Test/Clock: 02:" + std::to_string(59 - i));
    if (i % 3 == 0) tl.record("ping", "ping host=test");
    session.world().step();
    output.update(player);
  }
  // Sixty frames in which the test records nothing more give the texts time to settle and the
  // clock time to count as stopped.
  for (int i = 0; i < 60; ++i) {
    session.world().step();
    output.update(player);
  }
  // finish() comes before the output is read, so that what the object still holds back is in the
  // text.
  output.finish(player);
  const std::string text = out.str();
  // One line for 11 growing versions: had the half-typed ones been printed, the count would be
  // higher. The next check makes sure that the line kept is the complete one.
  EXPECT_EQ(count(text, "Test/Warning:"), 1u) << text;
  EXPECT_NE(text.find("Test/Warning: Dark clouds\n"), std::string::npos) << text;
  EXPECT_EQ(count(text, "Test/Other:"), 1u) << text;
  // Of the 11 clock values only the first, 02:58, and the last, 02:48, may appear.
  EXPECT_EQ(count(text, "Test/Clock:"), 2u) << text;
  EXPECT_NE(text.find("Test/Clock: 02:58\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Test/Clock: 02:48\n"), std::string::npos) << text;
  // Three pings give two lines: the first as it is, and one that stands for the other two with
  // "(and 2 more times)".
  EXPECT_EQ(count(text, "ping host=test"), 2u) << text;
  EXPECT_NE(text.find("ping host=test (and 2 more times)"), std::string::npos) << text;
  // The file for tools holds every entry.
  EXPECT_EQ(count(json.str(), R"("kind":"text","text":"Test/Warning: )"), story.size());
}

TEST(PlayOutput, TimelineJsonIsOneObjectALineWithItsTextEscaped) {
  platform::TimelineEntry e;
  e.gameTime = 1.5;
  e.realTime = 2.0;
  e.frame = 7;
  e.kind = "text";
  // Holds what would break a line of JSON: quotes, a real newline, a backslash and the control
  // character 0x1b. The expected value is a raw string, so its backslashes are the ones written to
  // the output, and the newline has become two characters on the same line.
  e.text = "A: \"quoted\"\n\\ \x1b";
  EXPECT_EQ(app::timelineJson(e),
            R"({"time":1.5000,"real":2.0000,"frame":7,"kind":"text","text":"A: \"quoted\"\n\\ \u001b"})");
}

TEST(PlayOutput, APlayerWithNoPathToItsObjectiveGivesUpWithWhereFromAndWhereTo) {
  app::Session session(memorySettings());
  // The preference is set before start(), so it is already in place when the scene comes up.
  session.prefs().setInt("SceneNumber", 2);
  ASSERT_TRUE(session.start("09_StoryMode"));
  app::ScriptedPlayer player(session);
  platform::World& world = session.world();
  platform::GameObject* zone = world.find("Levels/Level1/RideToTheBarn/BarnZone");
  ASSERT_NE(zone, nullptr);
  // Moves the goal far from where the level has it. The coordinates come back in the message with
  // one decimal, which is how the test knows that the moved position was read.
  zone->transform().setPosition(platform::Vec3(4000.0f, 40.0f, 4000.0f));
  // Ends when the player gives up, or after 120 s on the world's clock. A player that never gives
  // up therefore fails the checks below instead of looping forever. The player acts before each
  // step, so its input belongs to the frame that follows.
  while (world.time().realtime < 120.0 && player.stuck().empty()) {
    player.update();
    world.step();
  }
  EXPECT_NE(player.stuck().find("no path on the navigation mesh from ("), std::string::npos) << player.stuck();
  EXPECT_NE(player.stuck().find("to 'Levels/Level1/RideToTheBarn/BarnZone' at (4000.0, 40.0, 4000.0)"),
            std::string::npos)
      << player.stuck();
}

TEST(PlayOutput, ARunThatEndsWithoutWinningSaysWhyAndFails) {
  app::Session session(memorySettings());
  app::PlayRequest request;
  // 0.05 minutes is 3 seconds, too short to win a level, so the time limit is what ends the run.
  // The message repeats the number in minutes, as it was given.
  request.maxMinutes = 0.05;
  std::ostringstream out, err;
  EXPECT_EQ(app::runPlay(session, request, out, err), 1);
  EXPECT_NE(err.str().find("the run ends without winning: the time limit (--max-minutes 0.05) was reached (0 of 3 "
                           "levels won; no task active"),
            std::string::npos)
      << err.str();
  EXPECT_NE(out.str().find("summary:\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("  progress: in memory\n"), std::string::npos) << out.str();

  // 2147483648 is one more than a 32-bit signed integer holds. It has to be refused as a bad
  // request with status 2, apart from the 1 of a run that was played and not won.
  request.scene = "2147483648";
  EXPECT_EQ(app::runPlay(session, request, out, err), 2);
}

// Another process holding the store's file locked: writes fail.
class LockedStore {
 public:
  // The table is made outside the transaction, so the INSERT has somewhere to go whatever the
  // store itself contains. The exclusive transaction is left open on purpose: the lock lasts as
  // long as this object does.
  explicit LockedStore(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS other(x); BEGIN EXCLUSIVE; INSERT INTO other VALUES (1);", nullptr,
                 nullptr, nullptr);
  }
  // Rolling back drops the inserted row and gives up the lock, so a session on the same file can
  // write again from here on.
  ~LockedStore() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  // A copy would share the connection, and the second destructor would close it again.
  LockedStore(const LockedStore&) = delete;
  LockedStore& operator=(const LockedStore&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// The process id keeps test programs running side by side apart, and the counter does so for calls
// within one process. Anything left by an earlier process with the same id is removed first. The
// caller deletes the folder when it is done.
std::filesystem::path freshFolder() {
  static std::atomic<int> n{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("hg-play-store-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(PlayOutput, StoreWarningsReachThePersonFromTheFirstWriteAndLostProgressIsSaid) {
  const auto dir = freshFolder();
  app::SessionSettings s = memorySettings();
  // The lock works on a file, so this test needs the store on disk.
  s.memoryStore = false;
  s.dataDir = dir;
  {
    // Locked before the game opens it: the warning comes before any timeline exists.
    app::Session first(s);  // makes the store
    (void)first;
  }
  {
    // Declared before the session, so the file is already locked when the session opens it and
    // stays locked until after the session is destroyed.
    LockedStore lock(dir / "prefs.db");
    app::Session session(s);
    app::PlayRequest request;
    // 0.02 minutes is 1.2 seconds: enough to have a run with an end, where the lost progress is
    // reported.
    request.maxMinutes = 0.02;
    std::ostringstream out, err;
    EXPECT_EQ(app::runPlay(session, request, out, err), 1);
    EXPECT_NE(err.str().find("warning: prefs: "), std::string::npos) << err.str();
    // The loss is told twice, as an error on err and in the progress line of the summary on out,
    // so someone who keeps only one of the streams still learns of it.
    EXPECT_NE(err.str().find("progress was not saved"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("progress: progress was not saved"), std::string::npos) << out.str();
  }
  {
    // Writes that start failing while playing are told at once, and again at the end.
    app::Session session(s);
    // Takes away whatever opening the store had to say, so that the single notice counted below
    // can only come from the failed write.
    session.takeStoreNotices();
    std::string problem;
    {
      LockedStore lock(dir / "prefs.db");
      // Nothing asks for a save here: setting the value while the file is locked is enough to
      // raise the notice.
      session.prefs().setInt("Cash", 10);
      const auto notices = session.takeStoreNotices();
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("cannot write to store"), std::string::npos) << notices[0];
      // The change that failed is kept and counted as one not written. That is what lets the same
      // call succeed further down, once the lock has gone.
      EXPECT_FALSE(session.saveProgress(problem));
      EXPECT_NE(problem.find("1 change(s) could not be written"), std::string::npos) << problem;
    }
    EXPECT_TRUE(session.saveProgress(problem)) << problem;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(PlayOutput, ABrokenSceneAndACorruptStoreAreToldInTheFormValidateUses) {
  namespace fs = std::filesystem;
  const auto dir = freshFolder();
  // The test breaks a scene file, so it works on a copy and leaves the real content untouched.
  fs::copy(HG_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  {
    std::ifstream in(dir / "content/scenes/01_Splash.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::size_t at = s.find("\"type\": \"");
    ASSERT_NE(at, std::string::npos);
    // 9 is the length of the searched text, so the insertion lands just inside the opening quote
    // of the value. The type's name gets "Nope" in front, and the file remains valid JSON.
    s.insert(at + 9, "Nope");
    std::ofstream(dir / "content/scenes/01_Splash.json", std::ios::binary) << s;
  }
  fs::create_directories(dir / "data");
  // SQLite does not accept a file without its header as a database. The message expected below
  // says that the file was moved to a new name ending in ".corrupt-" and more, so its bytes are
  // not thrown away.
  std::ofstream(dir / "data/prefs.db", std::ios::binary) << "not a database at all, just text that fills a page";
  app::SessionSettings s;
  s.contentDir = dir / "content";
  s.dataDir = dir / "data";
  app::Session session(s);
  // No scene is named in the request, and the run then begins with 01_Splash, the scene broken
  // above.
  app::PlayRequest request;
  std::ostringstream out, err;
  EXPECT_EQ(app::runPlay(session, request, out, err), 1);
  EXPECT_NE(err.str().find("warning: prefs: store "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("; moved it to " + (dir / "data/prefs.db.corrupt-").string()), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("error: scenes/01_Splash.json:"), std::string::npos) << err.str();
  // The quote after Nope is left out because the original type name follows it directly.
  EXPECT_NE(err.str().find("unknown component type 'Nope"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("horse-game play: scene '01_Splash' could not be started"), std::string::npos)
      << err.str();
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(PlayOutput, AFailedLevelSaysByWhatAndTheClockItsWarning) {
  namespace fs = std::filesystem;
  const auto dir = freshFolder();
  fs::copy(HG_CONTENT_DIR, dir, fs::copy_options::recursive);
  const fs::path scene = dir / "scenes/09_StoryMode.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  std::string s = text.str();
  // The second story level's 23 s clock, cut to 8 s: it runs out on the way.
  const std::string from = R"("IfLevelConsistTime": true, "LevelsTime": 23)";
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos);
  s.replace(at, from.size(), R"("IfLevelConsistTime": true, "LevelsTime": 8)");
  std::ofstream(scene, std::ios::binary) << s;
  app::SessionSettings settings = memorySettings();
  settings.contentDir = dir;
  app::Session session(settings);
  app::PlayRequest request;
  request.scene = "09_StoryMode";
  request.level = 2;
  request.levels = 1;
  // 0.4 minutes is 24 seconds, well past the 8 s clock, so the level's own time runs out before
  // the limit of the run does.
  request.maxMinutes = 0.4;
  request.detail = app::PlayDetail::Quiet;
  std::ostringstream out, err;
  EXPECT_EQ(app::runPlay(session, request, out, err), 1);
  // "00:0" matches a clock below ten seconds without fixing the exact second of the warning. Quiet
  // output still has to show it, as well as the failed level.
  EXPECT_NE(out.str().find("the clock runs low: 00:0"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("== level 2 failed: the time ran out (task '"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("coins  failed: the time ran out"), std::string::npos) << out.str();
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(PlayOutput, ALifeLostIsAHeadingWithTheLivesLeft) {
  app::Session session(memorySettings());
  session.prefs().setInt("SceneNumber", 3);
  ASSERT_TRUE(session.start("10_EquestrainMode"));
  std::ostringstream out;
  app::PlayOutput output(session, out, app::PlayDetail::Quiet);
  app::ScriptedPlayer player(session);
  // The output watches 30 frames with the lives untouched, so the loss that follows is a change it
  // can notice.
  for (int i = 0; i < 30; ++i) {
    session.world().step();
    output.update(player);
  }
  game::EquestrainLife* lives = game::EquestrainLife::instance.get();
  ASSERT_NE(lives, nullptr);
  // Takes the life directly, without having to play until the horse fails. A single step and
  // update afterwards must be enough for the line to appear.
  lives->lifeUpdate();
  session.world().step();
  output.update(player);
  // TotalLives stays at the full count when a life goes, so both numbers can be worked out from
  // it: with 3 in all, the text would be "2 of 3 left".
  EXPECT_NE(out.str().find(fmt::format("life lost: {} of {} left", lives->TotalLives - 1, lives->TotalLives)),
            std::string::npos)
      << out.str();
}

}  // namespace

TEST(PlayOutput, LinesComeInTheOrderTheyHappenedAndACounterCutOffMidCountSaysSo) {
  app::Session session(memorySettings());
  ASSERT_TRUE(session.start("02_MainMenu"));
  std::ostringstream out;
  app::ScriptedPlayer player(session);
  {
    // Lives in its own block, so it is gone before the text is read and before the session and
    // stream it refers to.
    app::PlayOutput output(session, out, app::PlayDetail::Normal);
    platform::Timeline& tl = session.timeline();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        session.world().step();
        output.update(player);
      }
    };
    // The text stands well before the click but settles only after it.
    tl.record("text", "Test/Coins: 250");
    frames(20);
    tl.record("click", "Test/Claim");
    frames(60);
    // Nine values, 251 to 259, one a frame, and then finish() at once: the counter gets no quiet
    // frames in which to settle.
    for (int c = 251; c < 260; ++c) {
      tl.record("text", "Test/Coins: " + std::to_string(c));
      frames(1);
    }
    output.finish(player);
  }
  const std::string text = out.str();
  const std::size_t coins = text.find("Test/Coins: 250\n"), click = text.find("Test/Claim");
  ASSERT_NE(coins, std::string::npos) << text;
  ASSERT_NE(click, std::string::npos) << text;
  // A line takes its place by when its text was recorded, not by when it settled. The coins text
  // was recorded 20 frames before the click and so has to stand above it.
  EXPECT_LT(coins, click) << text;
  EXPECT_NE(text.find("Test/Coins: 259 (still changing)\n"), std::string::npos) << text;
  // One line for the settled 250 and one for the interrupted 259; the values between them are
  // dropped.
  EXPECT_EQ(count(text, "Test/Coins:"), 2u) << text;
}

/*
 * Runs the manager and the task sequencer through whole stretches of play and checks panels,
 * stored progress, the clock and scene changes. The usual path is to write preferences, call
 * start(), step one frame for set-up, call OK_Objective() to leave the story panel, and then
 * advance simulated time around the moment something is due. Checks just before and just after
 * that moment pin the delay, with a few frames of kFrame as slack. Stored level numbers count from
 * 1, while LevelNumber and the fixture's indices count from 0.
 */
#include "support/GameFixture.h"

#include "platform/audio/AudioSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsService.h"

#include <gtest/gtest.h>

using namespace game_test;
using Gameplay = Launch;
using Options = GameplayOptions;

namespace {

// With nothing stored, the manager writes level 1 and marks the first play as done during the load
// itself, before any frame has run.
TEST(Spine, EmptyStorePlaysFirstLevelAndWritesLevelNumber) {
  Gameplay s;
  s.start();
  EXPECT_EQ(s.store.getInt("Level_Number"), 1);
  EXPECT_EQ(s.store.getInt("FirstPlay"), 1);
  EXPECT_EQ(s.gm->LevelNumber, 0);
  s.world.step();
  EXPECT_TRUE(s.story->activeSelf());
  EXPECT_FALSE(s.hud->activeSelf());
  s.world.run(1.0);
  EXPECT_FALSE(s.levels[0]->activeSelf());  // nothing of the level runs before OK
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::Start);
}

TEST(Spine, StoredLevelNumberPicksTheLevelAndBadNumbersAreClamped) {
  struct Case {
    int stored;
    int index;
  };
  // The index is the stored number less one, held within 0 to 2 for three levels: 9 would give 8
  // and becomes 2, while 0 and -4 become 0.
  for (Case c : {Case{2, 1}, Case{3, 2}, Case{0, 0}, Case{9, 2}, Case{-4, 0}}) {
    Gameplay s(Options{.levels = 3});
    // The value a first run leaves behind, so each case stands for a returning player whose stored
    // level counts.
    s.store.setInt("FirstPlay", 1);
    s.store.setInt("Level_Number", c.stored);
    s.start();
    EXPECT_EQ(s.gm->LevelNumber, c.index) << c.stored;
    EXPECT_EQ(s.store.getInt("Level_Number"), c.stored) << "the stored key is left as it is";
    s.world.step();
    s.gm->OK_Objective();
    EXPECT_TRUE(s.levels[static_cast<std::size_t>(c.index)]->activeSelf());
  }
}

TEST(Spine, StoryTypedLetterByLetter) {
  Gameplay s;
  s.start();
  // Letters fall at about 0.2, 0.3 and 0.4 s after set-up, so 0.45 s lies midway between the third
  // and the fourth.
  s.world.run(0.2 + 0.25 + kFrame);  // set-up in the first frame, then 0.2 s, then a letter per 0.1 s
  EXPECT_EQ(s.storyText->text, "Rid");
  // The text has 18 characters, so the last is due near 1.9 s and this leaves ample room.
  s.world.run(3.0);
  EXPECT_EQ(s.storyText->text, "Ride to the farm 0");
}

TEST(Spine, OkStartsPlayAndTheSequencerKeepsOneTask) {
  Gameplay s;
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::GamePlaying);
  EXPECT_FALSE(s.story->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  s.world.step();
  TaskController* seq = s.sequencer(0);
  // CurrentTaskNumber counts from 1 and activeTask() from 0, so 1 here and 0 below name the same
  // task.
  EXPECT_EQ(seq->CurrentTaskNumber, 1);
  EXPECT_EQ(TaskController::instance.get(), seq);
  EXPECT_EQ(s.activeTask(0), 0);
}

// Lets a test give moments counted from the creation of this object instead of step lengths:
// run(1.0) followed by run(1.1) advances 0.1 s the second time. Moments must not go backwards, and
// the object has to be created right where the timing begins.
struct Timed {
  Gameplay& s;
  double since = 0.0;
  void run(double t) {
    s.world.run(t - since);
    since = t;
  }
};

// The screen is opaque at 1.0 s with the old task still active, the swap has happened shortly
// after 1.1 s, and the image is clear again just after 2.0 s. The player therefore never sees the
// objects change.
TEST(Spine, TaskSwapBehindTheFade) {
  Gameplay s;
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.world.step();
  // The argument does not choose the task: 7 still moves from the first task to the second.
  s.sequencer(0)->TaskUpdate(7);
  Timed t{s};
  t.run(1.0);
  EXPECT_NEAR(s.fader->color.a, 1.0f, 1e-3f);
  EXPECT_EQ(s.activeTask(0), 0);
  t.run(1.1 + 2 * kFrame);
  EXPECT_EQ(s.activeTask(0), 1);
  t.run(2.0 + 2 * kFrame);
  EXPECT_NEAR(s.fader->color.a, 0.0f, 1e-4f);
  EXPECT_EQ(s.sequencer(0)->CurrentTaskNumber, 2);
  EXPECT_TRUE(log::contains("task updated called"));
  EXPECT_TRUE(log::contains("task updated"));
}

TEST(Spine, DelayedAdvanceAndTwoCallsInOneFrame) {
  Gameplay s(Options{.levels = 1, .tasks = 4});
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.world.step();
  s.sequencer(0)->TaskUpdateWithDelay(0.5f);
  Timed t{s};
  // The wait shifts the whole sequence by 0.5 s: no fade yet at 0.5, the swap done by about 1.5
  // and the image clear by about 2.5.
  t.run(0.5);
  EXPECT_EQ(s.fader->color.a, 0.0f);
  t.run(1.5 + 2 * kFrame);
  EXPECT_EQ(s.activeTask(0), 1);
  t.run(2.5 + 2 * kFrame);
  EXPECT_NEAR(s.fader->color.a, 0.0f, 1e-4f);

  // Both calls count although they share one frame: from index 1 they lead to index 3, which is
  // why this level needs four tasks.
  s.sequencer(0)->TaskUpdate(1);
  s.sequencer(0)->TaskUpdate(1);
  s.world.run(2.5);
  EXPECT_EQ(s.activeTask(0), 3);  // the task between them is never shown
}

TEST(Spine, AdvancePastTheLastTaskIsIgnored) {
  Gameplay s(Options{.levels = 1, .tasks = 1});
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.world.step();
  // Both the immediate and the delayed call are tried, since either could push the number past the
  // only task; it has to stay at 1.
  s.sequencer(0)->TaskUpdate(0);
  s.sequencer(0)->TaskUpdateWithDelay(0.5f);
  s.world.run(3.0);
  EXPECT_EQ(s.sequencer(0)->CurrentTaskNumber, 1);
  EXPECT_EQ(s.activeTask(0), 0);
  EXPECT_EQ(s.fader->color.a, 0.0f);
}

TEST(Spine, PauseHoldsTheClockAndARunningFade) {
  Gameplay s(Options{.times = {75.0f, 75.0f, 75.0f}});
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.world.run(0.5);
  // After half a second 74.5 s remain, shown as 01:14 and a fraction; only the first six
  // characters are compared because the fraction depends on the exact frame.
  EXPECT_EQ(s.clock->text.substr(0, 6), "01:14:");
  EXPECT_TRUE(s.timeUi->activeSelf());
  s.sequencer(0)->TaskUpdate(0);
  s.world.run(0.5);
  s.gm->Pause();
  // A second pause must not need a second Resume(): one call below is enough to set the clock and
  // the fade going again.
  s.gm->Pause();
  EXPECT_TRUE(s.dialogs[0]->activeSelf());
  EXPECT_EQ(s.world.timeScale(), 0.0f);
  // Taken while the time scale is 0. No time is added during the next 3 s, so exact comparison of
  // the floats is right.
  const float clock = s.gm->gameTime;
  const float alpha = s.fader->color.a;
  s.world.run(3.0);
  EXPECT_EQ(s.gm->gameTime, clock);
  EXPECT_EQ(s.fader->color.a, alpha);
  EXPECT_EQ(s.activeTask(0), 0);
  s.gm->Resume();
  EXPECT_FALSE(s.dialogs[0]->activeSelf());
  // The fade had run about 0.5 s before the pause. One more second brings it to 1.5 s, past the
  // swap at about 1.1 s.
  s.world.run(1.0);
  EXPECT_EQ(s.activeTask(0), 1);
  EXPECT_LT(s.gm->gameTime, clock);
}

// With 12 s on the clock, 10.1 s remain after 1.9 s and 9.9 s after 2.1 s, which brackets the
// warning at ten. The further 10 s run the clock out, and failing hides the warning again.
TEST(Spine, ClockWarnsAtTenSecondsAndFailsAtZeroWithTheTimeOverTitle) {
  Gameplay s(Options{.times = {12.0f}});
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "TimeOver";
  sprite->nativeSize = Vec2(300, 80);
  s.start();
  s.gm->TimeOverSprite = sprite;
  // The title sits inside the failure dialog, whose image receives the time-over sprite when the
  // clock caused the failure.
  GameObject* title = s.world.createObject("Title", s.dialogs[3]);
  s.gm->GameOverTitile = Ref<Image>(title->addComponent<Image>());
  s.world.step();
  s.gm->OK_Objective();
  s.world.run(1.9);
  EXPECT_FALSE(s.alarm->activeSelf());
  s.world.run(0.2);
  EXPECT_TRUE(s.alarm->activeSelf());
  s.world.run(10.0);
  EXPECT_EQ(s.clock->text, "00:00:00");
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::GameOver);
  EXPECT_TRUE(s.gm->timeOver());
  EXPECT_FALSE(s.alarm->activeSelf());
  // The failure dialog follows about 7 s after the failure, so 7.5 s is enough.
  s.world.run(7.5);
  EXPECT_TRUE(s.dialogs[3]->activeSelf());
  EXPECT_EQ(s.gm->GameOverTitile->sprite, sprite);
}

TEST(Spine, ShortTimedLevelWarnsInTheFirstFrameUntimedNeverFails) {
  // Eight seconds is already below the ten-second mark, so the warning is due in the first frame
  // of play.
  Gameplay s(Options{.times = {8.0f, 0.0f, 0.0f}});
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.world.step();
  EXPECT_TRUE(s.alarm->activeSelf());

  Gameplay u;
  u.start();
  u.world.step();
  u.gm->OK_Objective();
  u.world.run(100.0);
  EXPECT_FALSE(u.timeUi->activeSelf());
  EXPECT_EQ(u.gm->gameStatus, game::GameStatus::GamePlaying);
}

// One row of the timing table; dialogAt is in seconds from OnLevelComplete() to the dialog.
struct OutcomeCase {
  game::GameMode mode;
  int storedLevel;
  double dialogAt;
};

class CompletionTiming : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(CompletionTiming, DialogOpensAfterTheSuccessSequenceAndProgressIsWritten) {
  const OutcomeCase c = GetParam();
  Gameplay s(Options{.levels = 10, .tasks = 1, .mode = c.mode});
  s.store.setInt("FirstPlay", 1);
  s.store.setInt("Level_Number", c.storedLevel);
  s.store.setInt("SceneNumber", 2);
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.world.step();
  s.gm->OnLevelComplete();
  // The repeated call must be ignored, or the stored level would go up by two instead of one.
  s.gm->OnLevelComplete();
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::LevelComplete);
  EXPECT_TRUE(s.adScreen->activeSelf());
  // Stops two frames before the dialog is due; the three frames that follow end one frame after
  // it.
  s.world.run(c.dialogAt - 2 * kFrame);
  EXPECT_FALSE(s.dialogs[1]->activeSelf());
  s.world.run(3 * kFrame);
  EXPECT_TRUE(s.dialogs[1]->activeSelf());
  EXPECT_EQ(s.store.getInt("Level_Number"), c.storedLevel + 1);
  // The key joins the stored SceneNumber and the level just played: scene 2 and level 3 give
  // levels_2_3.
  EXPECT_EQ(s.store.getInt(("levels_2_" + std::to_string(c.storedLevel))), 1);
  // A failure reported after completion changes nothing; the first outcome stands.
  s.gm->OnLevelFail();
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::LevelComplete);
  s.world.run(0.5);
  EXPECT_EQ(s.world.system<AudioSystem>().listener().volume, 0.0f);
}

// The wait is either 2.25 or 3.75 s, and which one applies depends on mode and level together:
// story level 5 and free-mode level 1 take the longer one.
INSTANTIATE_TEST_SUITE_P(Modes, CompletionTiming,
                         ::testing::Values(OutcomeCase{game::GameMode::StoryMode, 3, 2.25},
                                           OutcomeCase{game::GameMode::StoryMode, 5, 3.75},
                                           OutcomeCase{game::GameMode::FreMode, 1, 3.75},
                                           OutcomeCase{game::GameMode::FreMode, 2, 2.25}));

// Completing level 3 stores 4, and the first Retry() steps it back to 3. The second call must not
// take it to 2. The levels_2_3 mark stays, since the level was in fact completed.
TEST(Spine, RetryUndoesTheProgressStepOnceNextKeepsItMenuLeavesItAlone) {
  Gameplay s(Options{.levels = 10, .tasks = 1});
  s.store.setInt("FirstPlay", 1);
  s.store.setInt("Level_Number", 3);
  s.store.setInt("SceneNumber", 2);
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.gm->OnLevelComplete();
  s.world.run(2.5);
  EXPECT_EQ(s.store.getInt("Level_Number"), 4);
  EXPECT_EQ(s.store.getInt("levels_2_3"), 1);
  s.gm->Retry();
  s.gm->Retry();
  EXPECT_EQ(s.store.getInt("Level_Number"), 3);
  EXPECT_EQ(s.store.getInt("levels_2_3"), 1);
  EXPECT_TRUE(s.loading->activeSelf());
  s.world.run(7.1);
  EXPECT_EQ(s.world.activeSceneName(), "09_StoryMode");
  // Read through the static instance because the scene has been loaded anew. Stored level 3 gives
  // index 2.
  EXPECT_EQ(gameManager::instance->LevelNumber, 2);
}

TEST(Spine, MenuFromTheFailureDialogLeavesTheLevelNumber) {
  Gameplay s;
  s.store.setInt("FirstPlay", 1);
  s.store.setInt("Level_Number", 2);
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.gm->OnLevelFail();
  s.world.run(7.1);
  EXPECT_TRUE(s.dialogs[3]->activeSelf());
  s.gm->Menu();
  // The menu scene replaces the current one between 6.9 and 7.1 s after Menu(), and the stored
  // level is untouched.
  s.world.run(6.9);
  EXPECT_EQ(s.world.activeSceneName(), "09_StoryMode");
  s.world.run(0.2);
  EXPECT_EQ(s.world.activeSceneName(), "02_MainMenu");
  EXPECT_EQ(s.store.getInt("Level_Number"), 2);
}

// Setting AdFailScenerio shortens the wait for the failure dialog from 7 to 5 s. A completion
// reported after the failure is then ignored.
TEST(Spine, FailureDialogTimingWithAndWithoutAdverts) {
  for (bool noAdverts : {false, true}) {
    Gameplay s;
    s.start();
    s.world.step();
    s.gm->OK_Objective();
    s.gm->AdFailScenerio = noAdverts;
    s.gm->OnLevelFail();
    const double at = noAdverts ? 5.0 : 7.0;
    s.world.run(at - 2 * kFrame);
    EXPECT_FALSE(s.dialogs[3]->activeSelf()) << noAdverts;
    s.world.run(3 * kFrame);
    EXPECT_TRUE(s.dialogs[3]->activeSelf()) << noAdverts;
    s.gm->OnLevelComplete();
    EXPECT_FALSE(s.gm->completed());
  }
}

TEST(Spine, LastLevelOpensItsDialogAndRetryWritesTen) {
  Gameplay s(Options{.levels = 10, .tasks = 1});
  s.store.setInt("FirstPlay", 1);
  s.store.setInt("Level_Number", 10);
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  s.gm->OnLevelComplete();
  s.world.run(2.5);
  EXPECT_TRUE(s.dialogs[2]->activeSelf());
  EXPECT_FALSE(s.dialogs[1]->activeSelf());
  // A marker value: stepping back by one would leave 6, so reading 10 shows that Retry() writes
  // that number outright after the last level.
  s.store.setInt("Level_Number", 7);
  s.gm->Retry();
  EXPECT_EQ(s.store.getInt("Level_Number"), 10);
}

// Level 3 of a three-entry table is the last one, so 10 is stored rather than 4. Level 1 of the
// same table is an ordinary level: 2 is stored and levels_1_1 is marked. Both calls come before
// the first frame, so the progress step cannot depend on set-up done there.
TEST(Spine, FailAndRewardCompleteTreatsTheLastEntryOfAShortTableAsLast) {
  Gameplay s(Options{.levels = 3, .tasks = 1});
  s.store.setInt("FirstPlay", 1);
  s.store.setInt("Level_Number", 3);
  s.start();
  s.gm->OnFailAndRewardComplete();
  EXPECT_EQ(s.store.getInt("Level_Number"), 10);
  EXPECT_TRUE(s.gm->lastLevel());

  Gameplay m(Options{.levels = 3, .tasks = 1});
  m.store.setInt("FirstPlay", 1);
  m.store.setInt("Level_Number", 1);
  m.store.setInt("SceneNumber", 1);
  m.start();
  m.gm->OnFailAndRewardComplete();
  EXPECT_EQ(m.store.getInt("Level_Number"), 2);
  EXPECT_EQ(m.store.getInt("levels_1_1"), 1);
}

// This mode skips the story panel: the level is active and play has begun after one frame, without
// OK_Objective().
TEST(Spine, EquestrianModeStartsInTheSetUpFrame) {
  Gameplay s(Options{.mode = game::GameMode::Equestrain});
  s.start();
  s.world.step();
  EXPECT_FALSE(s.story->activeSelf());
  EXPECT_TRUE(s.levels[0]->activeSelf());
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::GamePlaying);
}

TEST(Spine, RevivePopupAfterOneSecondLeavesTheState) {
  Gameplay s;
  s.start();
  s.world.step();
  s.gm->OK_Objective();
  // The popup hides the HUD and opens its dialog after 1 s, but it is no outcome: the status
  // remains GamePlaying.
  s.gm->OnRevivePopup();
  s.world.run(1.0 - kFrame);
  EXPECT_FALSE(s.dialogs[4]->activeSelf());
  s.world.run(2 * kFrame);
  EXPECT_TRUE(s.dialogs[4]->activeSelf());
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_EQ(s.gm->gameStatus, game::GameStatus::GamePlaying);
}

// A bare manager with no panels, dialogs or level table must still change its status and the time
// scale; a step whose reference is empty is passed over.
TEST(Spine, MissingReferencesSkipTheirSteps) {
  World world;
  MemoryPrefs store;
  world.system<platform::PrefsService>().setStore(&store);
  auto* gm = world.createObject("GM")->addComponent<gameManager>();
  world.step();
  gm->OK_Objective();
  EXPECT_EQ(gm->gameStatus, game::GameStatus::GamePlaying);
  gm->Pause();
  EXPECT_EQ(gm->gameStatus, game::GameStatus::Pause);
  EXPECT_EQ(world.timeScale(), 0.0f);
  gm->Resume();
  EXPECT_EQ(gm->gameStatus, game::GameStatus::GamePlaying);
  EXPECT_EQ(world.timeScale(), 1.0f);
  gm->OnLevelComplete();
  EXPECT_EQ(gm->gameStatus, game::GameStatus::LevelComplete);
  EXPECT_TRUE(gm->completed());
  const std::string scene = world.activeSceneName();
  log::clear();
  // Called at once after completion, so the success sequence is still under way and has not stored
  // a level yet.
  gm->Retry();
  world.run(10.0);
  // The success sequence ran to its end: with no level table the level was the last one.
  EXPECT_TRUE(gm->lastLevel());
  EXPECT_EQ(world.system<AudioSystem>().listener().volume, 0.0f);
  EXPECT_EQ(store.getInt("Level_Number"), 1) << "the retry came before the sequence wrote any progress";
  // The loading screen without its panel still asked for the scene, which is not listed.
  EXPECT_EQ(log::count("Scene '" + scene + "' couldn't be loaded: it is not in the scene list"), 1u);
  EXPECT_EQ(world.activeSceneName(), scene);
}

}  // namespace

namespace {

// The reward is reported by a direct call in both network states, so its effects are checked apart
// from the advert itself.
TEST(Spine, WatchVideoPromptFreezesTheGameAndTheRewardComesBack) {
  for (bool online : {true, false}) {
    Gameplay s(Options{}, online ? "" : "network=none");
    s.start();
    GameObject* canvas = s.world.find("Canvas");
    auto panel = [&](const char* name) {
      GameObject* p = s.world.createObject(name, canvas);
      // Created inactive, so a panel found active later was switched on by the manager.
      p->setActive(false);
      return p;
    };
    GameObject* ask = panel("Permission");
    GameObject* notice = panel("CheckInternet");
    GameObject* rewarded = panel("Rewarded");
    GameObject* button = panel("WatchVideo");
    s.gm->PermissionForAd = Ref<GameObject>(ask);
    s.gm->CheckInternet = Ref<GameObject>(notice);
    s.gm->youAreRewarded = Ref<GameObject>(rewarded);
    s.gm->WatchVideoBtn = Ref<GameObject>(button);
    s.world.step();
    EXPECT_TRUE(button->activeSelf()) << "offered from the first frame";
    s.gm->WatchVideo();
    EXPECT_TRUE(ask->activeSelf());
    EXPECT_EQ(s.world.timeScale(), 0.0f);
    // Online the permission panel stays open; offline it closes and the connection notice takes
    // its place.
    s.gm->WatchVideo_yes();
    EXPECT_EQ(notice->activeSelf(), !online) << online;
    EXPECT_EQ(ask->activeSelf(), online) << online;
    s.gm->RewardSuccessfull();
    EXPECT_TRUE(rewarded->activeSelf());
    // The reward hides the button only until the next frame, when the manager offers it again.
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(s.world.timeScale(), 1.0f);
    s.world.step();
    EXPECT_TRUE(button->activeSelf()) << "shown again in the next frame";
  }
}

}  // namespace

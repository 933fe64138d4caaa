/*
 * Plays levels in the simulated game and checks what the gameplay manager asks of adverts and
 * analytics on the way. The tests load a level, call the manager's handlers directly and compare
 * banner states, recorded show calls and event texts. Level numbers given to play() start at 1,
 * while the manager and the events use an index one lower.
 */
#include "support/GameFixture.h"

using namespace game_test;

namespace {

// Compares whole strings, so an event for level 4 is not mistaken for one for level 40.
std::size_t countOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
}

TEST(GameplayAdverts, AcceptingTheObjectiveSwapsToTheStandardBanner) {
  Launch l;
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  // Starts from the reverse state, standard banner hidden and custom one shown, so the final
  // states have to come from a later change.
  ads->HideBanner();
  ads->ShowCustomBanner();
  l.play(1);
  l.gm->OK_Objective();
  EXPECT_EQ(ads->statusOfBanner, game::BannerStatus::Show);
  EXPECT_TRUE(ads->bannerView->isShowing());
  EXPECT_EQ(ads->statusOfCustomBanner, game::BannerStatus::Hide);
  EXPECT_FALSE(ads->customBannerView->isVisible());
}

TEST(GameplayAdverts, LoadingScreenAsksForTheSecondInterstitialFromLevelIndexThree) {
  struct Case {
    int levelNumber;
    std::size_t shows;
  };
  // The two sides of the limit: level 4 has index 3 and gets the show, level 3 has index 2 and
  // does not.
  for (Case c : {Case{4, 1u}, Case{3, 0u}}) {
    SCOPED_TRACE(c.levelNumber);
    Launch l;
    l.startUp();
    l.play(c.levelNumber);
    ASSERT_EQ(l.gm->LevelNumber, c.levelNumber - 1);
    // Only shows caused by Menu() should count, so the earlier total is subtracted.
    const std::size_t before = l.record().count("second.show placement=Interstitial_Android");
    l.gm->Menu();
    l.world.step();
    EXPECT_EQ(l.record().count("second.show placement=Interstitial_Android") - before, c.shows);
    l.world.run(13.0);
    EXPECT_EQ(l.world.activeSceneName(), "02_MainMenu");
  }
}

TEST(GameplayAdverts, EndOfLevelSequencesAskForAnInterstitialBehindTheAdvertScreen) {
  for (bool success : {true, false}) {
    SCOPED_TRACE(success ? "completed" : "failed");
    Launch l;
    l.startUp();
    l.play(2);
    l.gm->OK_Objective();
    const std::size_t before = l.record().countPrefix("interstitial.show");
    if (success)
      l.gm->OnLevelComplete();
    else
      l.gm->OnLevelFail();
    // The failure sequence is given longer to reach its advert, 5.5 seconds against 2.5 for a
    // completed level.
    l.world.run(success ? 2.5 : 5.5);
    EXPECT_EQ(l.record().countPrefix("interstitial.show") - before, 1u);
    EXPECT_EQ(l.ads()->statusOfBanner, game::BannerStatus::Hide);
    l.world.run(8.0);
    EXPECT_EQ(l.ads()->statusOfCustomBanner, game::BannerStatus::Show) << "beside the outcome dialog";
  }
}

// ---------------------------------------------------------------------------------
// Analytics events of an attempt

TEST(LevelAnalytics, StartAndOutcomeEventsNameTheModeAndLevelIndexOncePerAttempt) {
  enum class End { Complete, Fail, TimeOut, LivesLost };
  struct Case {
    game::GameMode mode;
    End end;
  };
  const Case cases[] = {
      {game::GameMode::StoryMode, End::Complete}, {game::GameMode::FreMode, End::Complete},
      {game::GameMode::Equestrain, End::Complete}, {game::GameMode::StoryMode, End::Fail},
      {game::GameMode::FreMode, End::TimeOut},     {game::GameMode::Equestrain, End::LivesLost},
  };
  for (const Case& c : cases) {
    const std::string mode(enumName(c.mode));
    SCOPED_TRACE(mode + " end " + std::to_string(static_cast<int>(c.end)));
    Launch l;
    // These settings have to be in place before play() sets up the level. The two second limit
    // lets the TimeOut case end by itself within the 2.5 seconds it is run for.
    l.gameplay.mode = c.mode;
    l.gameplay.lives = c.end == End::LivesLost;
    l.gameplay.levelTime = c.end == End::TimeOut ? 2.0f : 0.0f;
    const bool equestrian = c.mode == game::GameMode::Equestrain;
    l.play(5, equestrian ? "10_EquestrainMode" : "09_StoryMode");
    if (!equestrian) l.gm->OK_Objective();  // the equestrian mode accepts it by itself
    l.world.step();
    // The endings are pushed further than one attempt needs: completion and failure are reported
    // twice, and three lives take four penalties. The counts of 1 below therefore prove that
    // repeats are ignored.
    switch (c.end) {
      case End::Complete:
        l.gm->OnLevelComplete();
        l.world.step();
        l.gm->OnLevelComplete();
        break;
      case End::Fail:
        l.gm->OnLevelFail();
        l.world.step();
        l.gm->OnLevelFail();
        break;
      case End::TimeOut: l.world.run(2.5); break;
      case End::LivesLost:
        for (int i = 0; i < 4; ++i) l.lives->lifeUpdate();
        break;
    }
    l.world.run(10.0);
    const std::vector<std::string> design = designEvents(l.world);
    EXPECT_EQ(countOf(design, "GamePlay:" + mode + ":4"), 1u);
    const bool completed = c.end == End::Complete;
    EXPECT_EQ(countOf(design, "LevelComplete:" + mode + " levelNumber:4"), completed ? 1u : 0u);
    EXPECT_EQ(countOf(design, "LevelFail:" + mode + " levelNumber:4"), completed ? 0u : 1u);
    const auto& all = l.world.system<ProgressAnalytics>().events();
    // The progression events carry no mode; the level index, 4 for play(5), travels as the score.
    EXPECT_EQ(countOf(all, "progression Start GamePlay:Level score=4"), 1u);
    EXPECT_EQ(countOf(all, completed ? "progression Complete GamePlay:Level score=4"
                                     : "progression Fail GamePlay:Level score=4"),
              1u);
  }
}

}  // namespace

/*
 * Checks the lives of the equestrian mode: penalties take them away, a rewarded video gives them
 * back, and the panels and the time scale follow each step. LivesScene builds a level with lives,
 * with or without the ad manager, and the tests call the button handlers in the order a player
 * would press them. Opening the video question freezes the game, so much of the checking is about
 * which answers start time again.
 */
#include "support/GameFixture.h"

#include "monetisation/RegisterMonetisation.h"

using namespace game_test;

namespace {

struct LivesScene {
  Launch l;
  // The gameplay options are set before play(), which builds the level from them. Without adverts
  // startUp() is skipped, so no ad manager exists.
  explicit LivesScene(std::string_view settings = {}, bool withAdverts = true) : l(settings) {
    l.gameplay.mode = game::GameMode::Equestrain;
    l.gameplay.lives = true;
    if (withAdverts) l.startUp();
    l.play(1, "10_EquestrainMode");
  }
  EquestrainLife& lives() { return *l.lives; }
  std::vector<bool> images() const {
    std::vector<bool> out;
    for (GameObject* o : l.lifeImages) out.push_back(o->activeSelf());
    return out;
  }
  bool shown(const Ref<GameObject>& panel) const { return panel->activeSelf(); }
  float timeScale() const { return l.world.timeScale(); }
};

TEST(Lives, EachPenaltyHidesTheLastImageAndTheLastOneFailsTheLevelOnce) {
  for (int vibration : {1, 0}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    LivesScene s("", false);
    // Written after the level was built, so the expected counts hold only if the setting is read
    // when a penalty falls.
    s.l.store.setInt("Vibration", vibration);
    EquestrainLife& lives = s.lives();
    EXPECT_EQ(lives.RemainingLives, 3);
    EXPECT_FALSE(s.shown(lives.WatchVideoBtn));
    // Images go from the end of the list: 2 lives left show the first two, 1 shows the first, 0
    // shows none.
    const std::vector<std::vector<bool>> expected = {{true, true, false}, {true, false, false}, {false, false, false}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.l.gm->gameStatus, game::GameStatus::GamePlaying);
      lives.lifeUpdate();
      EXPECT_EQ(s.images(), expected[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(s.shown(lives.WatchVideoBtn)) << "a refill is offered from the first lost life";
    }
    EXPECT_EQ(s.l.gm->gameStatus, game::GameStatus::GameOver);
    // A fourth penalty with no lives left must change nothing: the count stays at 0, the device
    // does not vibrate again and no second failure is sent.
    lives.lifeUpdate();
    EXPECT_EQ(lives.RemainingLives, 0);
    EXPECT_EQ(s.l.world.system<Device>().vibrationCount(), vibration ? 3 : 0);
    s.l.world.run(8.0);
    EXPECT_EQ(s.l.world.system<ProgressAnalytics>().contains("design LevelFail:Equestrain levelNumber:0"), true);
    std::size_t fails = 0;
    for (const std::string& e : designEvents(s.l.world)) fails += e.rfind("LevelFail:", 0) == 0;
    EXPECT_EQ(fails, 1u);
  }
}

TEST(Lives, AWatchedVideoRefillsEveryLife) {
  LivesScene s;
  EquestrainLife& lives = s.lives();
  lives.lifeUpdate();
  lives.lifeUpdate();
  ASSERT_EQ(lives.RemainingLives, 1);
  lives.WatchVideo();
  EXPECT_TRUE(s.shown(lives.PermissionForAd));
  EXPECT_EQ(s.timeScale(), 0.0f);
  lives.WatchVideo_yes();
  EXPECT_FALSE(s.shown(lives.PermissionForAd)) << "the question goes at once";
  // The time scale is 0 here, so the advert has to run and pay out on real time. Its reward lifts
  // the lives from 1 back to 3 and sets time going again.
  s.l.world.run(6.0);
  EXPECT_EQ(lives.RemainingLives, 3);
  EXPECT_EQ(s.images(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(s.shown(lives.youAreRewarded));
  EXPECT_FALSE(s.shown(lives.WatchVideoBtn));
  EXPECT_FALSE(lives.IsRewardedBtn);
  EXPECT_EQ(s.timeScale(), 1.0f);
}

TEST(Lives, WhatThePlayerSeesWhenNoVideoComes) {
  struct Case {
    const char* name;
    const char* settings;
    bool adManager;
    bool notice;
    float timeScale;
    bool advertAsked;
  };
  const Case cases[] = {
      // Answered inside the request: the notice stays up.
      {"nothing ready", "rewarded=nofill second=off", true, true, 0.0f, false},
      {"no ad manager", "", false, true, 0.0f, false},
      {"offline at the tap", "network=none", true, true, 0.0f, false},
      // No answer at all: every panel gone and the game still frozen.
      {"closed early", "rewarded=closeearly", true, false, 0.0f, true},
  };
  // One life is lost first, so an unearned refill would show up as 3 instead of 2. Where the
  // notice is up, time stays frozen until Ok_CheckInternet.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LivesScene s(c.settings, c.adManager);
    EquestrainLife& lives = s.lives();
    lives.lifeUpdate();
    lives.WatchVideo();
    lives.WatchVideo_yes();
    s.l.world.run(6.0);
    EXPECT_EQ(s.shown(lives.CheckInternet), c.notice);
    EXPECT_FALSE(s.shown(lives.PermissionForAd));
    EXPECT_EQ(s.timeScale(), c.timeScale);
    EXPECT_EQ(s.l.record().countPrefix("rewarded.show") > 0, c.advertAsked);
    EXPECT_EQ(lives.RemainingLives, 2);
    if (c.notice) {
      lives.Ok_CheckInternet();
      EXPECT_FALSE(s.shown(lives.CheckInternet));
      EXPECT_EQ(s.timeScale(), 1.0f);
    }
  }
}

TEST(Lives, NoClosesTheQuestionAndRestartsTime) {
  LivesScene s("", false);
  EquestrainLife& lives = s.lives();
  lives.WatchVideo();
  lives.WatchVideo_No();
  EXPECT_FALSE(s.shown(lives.PermissionForAd));
  EXPECT_EQ(s.timeScale(), 1.0f);
}

TEST(Lives, AnAnswerForAnUnloadedScreenIsDropped) {
  LivesScene s("rewarded=nofill second=off");
  s.lives().WatchVideo_yes();
  ASSERT_TRUE(s.shown(s.lives().CheckInternet));
  s.l.world.loadSceneNow("02_MainMenu");
  s.l.world.step();
  ASSERT_FALSE(EquestrainLife::instance);
  // The screen's own handlers leave time at 0 or 1, so 0.5 would be overwritten if one of them
  // still ran. The ad manager outlives the scene and keeps both actions, which is why they can be
  // called here.
  s.l.world.setTimeScale(0.5f);
  MobAdsNetwork* ads = s.l.ads();
  ASSERT_TRUE(ads->successAction && ads->failAction);
  ads->successAction();
  ads->failAction();
  ads->ShowSecondRewarded();  // asks again with the stored actions: nothing ready, failure
  s.l.world.step();
  EXPECT_EQ(s.timeScale(), 0.5f) << "no handler of the gone screen ran";
}

TEST(Lives, ContentRuleWantsOneImagePerLife) {
  Registry registry;
  game::register_monetisation(registry);
  const ComponentType* type = registry.find("EquestrainLife");
  ASSERT_TRUE(type);
  LivesScene s("", false);
  std::vector<RuleFinding> findings;
  // The rules run first on the intact scene, so the single finding afterwards can only come from
  // the removed image, which leaves two for three lives.
  for (const auto& rule : type->rules) rule(s.lives(), findings);
  EXPECT_TRUE(findings.empty());
  s.lives().LifeImages.pop_back();
  for (const auto& rule : type->rules) rule(s.lives(), findings);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].path, "LifeImages");
}

}  // namespace

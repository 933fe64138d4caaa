/*
 * Drives full-screen adverts, banners and start-up through a simulated world and checks what the
 * game hears and when. The SDK answers from world ticks, not from inside the call, so a test calls
 * in, confirms that nothing has arrived, then runs the world and compares the collected events.
 * While a full-screen advert covers the app, game time and frame updates stop but real time goes
 * on. Expected times rest on the default settings unless the test passes its own to ServiceWorld.
 */
#include "ServiceFixture.h"

#include <thread>

using namespace platform;
using services_test::RewardedJournal;
using services_test::ServiceWorld;

namespace {

TEST(RewardedAd, RewardComesOnceBeforeTheCloseAndGameTimeStandsStill) {
  ServiceWorld w;
  auto ad = w.loadRewarded();
  ASSERT_TRUE(ad);
  ASSERT_TRUE(ad->canShow());
  RewardedJournal j;
  j.attach(*ad);
  ad->show(j.rewardHandler());
  EXPECT_TRUE(j.events.empty()) << "events come in a later tick, never inside show()";
  EXPECT_FALSE(ad->canShow());

  w.world.step();  // the advert opens and covers the app
  EXPECT_TRUE(w.world.appCovered());
  const double frozenAt = w.gameTime();
  const double realAt = w.realTime();
  const int framesAt = w.probe->frames;
  // The default advert stays open for about 5 seconds of real time. Running 4.9 stops just inside
  // it, and the 0.2 further down takes the total to 5.1, just past the close.
  w.world.run(4.9);
  EXPECT_TRUE(w.world.appCovered());
  EXPECT_EQ(w.gameTime(), frozenAt);
  EXPECT_EQ(w.probe->frames, framesAt);
  EXPECT_NEAR(w.realTime() - realAt, 4.9, 0.02);
  EXPECT_EQ(j.events, std::vector<std::string>{"opened"});

  w.world.run(0.2);
  EXPECT_FALSE(w.world.appCovered());
  EXPECT_GT(w.gameTime(), frozenAt);
  EXPECT_EQ(j.events, (std::vector<std::string>{"opened", "reward 10 coins", "closed"}));
  EXPECT_EQ(w.probe->pauses, (std::vector<bool>{true, false}));
  w.world.run(10.0);
  EXPECT_EQ(j.rewards, 1);
}

TEST(RewardedAd, OutcomesOfAShow) {
  struct Case {
    const char* setting;
    std::vector<std::string> events;
    bool covers;
  };
  const Case cases[] = {
      {"rewarded=fill", {"opened", "reward 10 coins", "closed"}, true},
      {"rewarded=closeearly", {"opened", "closed"}, true},
      {"rewarded=failshow", {"failed: The advert could not be shown"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ServiceWorld w(c.setting);
    auto ad = w.loadRewarded();
    ASSERT_TRUE(ad);
    RewardedJournal j;
    j.attach(*ad);
    ad->show(j.rewardHandler());
    const double before = w.gameTime();
    w.world.run(1.0);
    EXPECT_EQ(w.world.appCovered(), c.covers);
    // One covered second adds almost nothing to game time, while an uncovered one adds about 1.0.
    // The 0.9 threshold separates the two and leaves room for frame rounding.
    EXPECT_EQ(w.gameTime() > before + 0.9, !c.covers);
    w.world.run(6.0);
    EXPECT_EQ(j.events, c.events);
    const std::vector<bool> pauses = c.covers ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(w.probe->pauses, pauses);
    EXPECT_FALSE(ad->canShow()) << "a failed show uses the advert up too";
  }
}

TEST(RewardedAd, ASecondShowFailsWhetherSoonOrLate) {
  ServiceWorld w;
  auto ad = w.loadRewarded();
  ASSERT_TRUE(ad);
  RewardedJournal j;
  j.attach(*ad);
  ad->show(j.rewardHandler());
  ad->show(j.rewardHandler());  // same frame
  w.world.run(6.0);
  ad->show(j.rewardHandler());  // after the close
  w.world.run(6.0);
  // The same-frame refusal arrives while the first advert is still open, so it sits between opened
  // and the reward. It doesn't disturb the first show, which still pays out and closes.
  EXPECT_EQ(j.events, (std::vector<std::string>{"opened", "failed: The advert has already been shown",
                                                "reward 10 coins", "closed",
                                                "failed: The advert has already been shown"}));
  EXPECT_EQ(j.rewards, 1);
  EXPECT_EQ(w.probe->pauses, (std::vector<bool>{true, false}));
}

TEST(RewardedAd, TwoAdvertsShownTogetherOpenOneAtATime) {
  ServiceWorld w;
  auto first = w.loadRewarded("a");
  auto second = w.loadRewarded("b");
  ASSERT_TRUE(first && second);
  RewardedJournal j1, j2;
  j1.attach(*first);
  j2.attach(*second);
  first->show(j1.rewardHandler());
  second->show(j2.rewardHandler());
  w.world.run(6.0);
  EXPECT_EQ(j1.rewards, 1);
  // The second advert is refused, not queued behind the first, and gets no opened or closed event.
  EXPECT_EQ(j2.events, std::vector<std::string>{"failed: Another full-screen advert is showing"});
  EXPECT_EQ(j2.rewards, 0);
}

TEST(FullScreenAd, LoadOutcomes) {
  struct Case {
    const char* settings;
    std::string error;  // empty: loads
  };
  const Case cases[] = {
      {"interstitial=fill", ""},
      {"interstitial=nofill", "No fill"},
      {"interstitial=loadfail", "Network error"},
      {"network=none", "Network unreachable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ServiceWorld w(c.settings);
    std::shared_ptr<InterstitialAd> ad;
    std::string error;
    // Both handlers count here, so one answer in total means that exactly one of them ran, and ran
    // once.
    int answers = 0;
    w.ads().loadInterstitial(
        "unit-i",
        [&](std::shared_ptr<InterstitialAd> a) {
          ad = std::move(a);
          ++answers;
        },
        [&](const std::string& e) {
          error = e;
          ++answers;
        });
    // The default load delay falls between 0.4 and 0.6 seconds. Failures wait for it as well, even
    // with no network.
    w.world.run(0.4);
    EXPECT_EQ(answers, 0);
    w.world.run(0.2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ad != nullptr, c.error.empty());
    EXPECT_TRUE(w.record().contains(c.error.empty() ? "interstitial.loaded unit=unit-i id=1"
                                                    : "interstitial.loadfailed unit=unit-i error=" + c.error));
  }
}

TEST(FullScreenAd, ADestroyedAdvertSendsNothingButItsCoverStillEnds) {
  ServiceWorld w("length=2");
  std::shared_ptr<AppOpenAd> ad;
  w.ads().loadAppOpen("unit-o", [&](std::shared_ptr<AppOpenAd> a) { ad = std::move(a); }, nullptr);
  w.world.run(1.0);
  ASSERT_TRUE(ad);
  int events = 0;
  ad->events.opened = [&] { ++events; };
  ad->events.closed = [&] { ++events; };
  ad->show();
  w.world.step();
  EXPECT_TRUE(w.world.appCovered());
  ad->destroy();
  // Drops the test's own reference, so the cover has to end after its 2 seconds without help from
  // the game's side.
  ad.reset();  // the game lets go of it while it is open
  w.world.run(3.0);
  EXPECT_FALSE(w.world.appCovered());
  // Only opened was counted. The close comes after destroy(), which silences the handlers.
  EXPECT_EQ(events, 1);
}

TEST(FullScreenAd, AnAdvertOutlivingItsWorldDoesNothing) {
  std::shared_ptr<InterstitialAd> ad;
  {
    ServiceWorld w;
    w.ads().loadInterstitial("u", [&](std::shared_ptr<InterstitialAd> a) { ad = std::move(a); }, nullptr);
    w.world.run(1.0);
  }
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->canShow());
  // Neither call may reach into the destroyed world. There is nothing to assert afterwards, as
  // getting through them is the check.
  ad->show();
  ad->destroy();
}

TEST(Banner, FollowsShowAndHideAcrossItsLoad) {
  ServiceWorld w;
  auto banner = w.ads().createBanner("unit-b", BannerSize::MediumRectangle, BannerPosition::Bottom);
  int loaded = 0;
  banner->events.loaded = [&] { ++loaded; };
  banner->load();
  banner->hide();  // before the load completes
  w.world.run(1.0);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(banner->isLoaded());
  // The load finished but didn't bring the banner up, because the earlier hide() still counts.
  EXPECT_FALSE(banner->isShowing());
  banner->show();
  EXPECT_TRUE(banner->isShowing());
  banner->destroy();
  banner->load();
  w.world.run(1.0);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(banner->isShowing());
  EXPECT_TRUE(w.ads().banners().empty());
  // The exact list also shows that load() after destroy() does nothing: there is no second
  // banner.load line.
  EXPECT_EQ(w.record().texts("banner."),
            (std::vector<std::string>{
                "banner.create unit=unit-b id=1 size=mediumrectangle position=bottom",
                "banner.load unit=unit-b id=1", "banner.hide unit=unit-b id=1",
                "banner.loaded unit=unit-b id=1", "banner.show unit=unit-b id=1",
                "banner.destroy unit=unit-b id=1"}));
}

TEST(Banner, NoFillReportsAFailedLoad) {
  ServiceWorld w("banner=nofill");
  auto banner = w.ads().createBanner("unit-b", BannerSize::Standard, BannerPosition::Top);
  std::string error;
  banner->events.failedToLoad = [&](const std::string& e) { error = e; };
  banner->load();
  w.world.run(1.0);
  EXPECT_EQ(error, "No fill");
  EXPECT_FALSE(banner->isLoaded());
}

TEST(AdSdk, InitialisesLaterAndRunsMainThreadWorkInALaterFrame) {
  ServiceWorld w;
  bool initialised = false;
  std::vector<std::string> order;
  w.ads().initialize([&](const AdInitStatus& s) {
    initialised = s.ready;
    order.push_back("init");
    // Queued even though this handler already runs in a tick, so the follow-up comes after the
    // handler has returned.
    w.ads().runOnMainThread([&] { order.push_back("follow-up"); });
    order.push_back("init returns");
  });
  EXPECT_FALSE(w.ads().isInitialized());
  w.world.run(1.0);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(w.ads().isInitialized());
  EXPECT_EQ(order, (std::vector<std::string>{"init", "init returns", "follow-up"}));

  int ran = 0;
  std::thread other([&] { w.ads().runOnMainThread([&] { ++ran; }); });
  // Joining first guarantees that the work is queued before the check below. The counter can be a
  // plain int because the increment runs in step() on this thread, not on the worker.
  other.join();
  EXPECT_EQ(ran, 0);
  w.world.step();
  EXPECT_EQ(ran, 1);
}

}  // namespace

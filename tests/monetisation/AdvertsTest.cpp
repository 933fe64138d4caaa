/*
 * Drives the ad manager through interstitial, app-open and rewarded adverts in a simulated launch
 * and checks which network gets the request, who is answered and what is loaded again. A settings
 * string such as "second=off" fixes the outcome before the launch; the test then calls the ad
 * manager as the game would and advances the world's clock so that loads, shows and closes can
 * happen. Results are read from the ad manager's own state, the shared log and the record of
 * calls, where a mark taken before an action separates its calls from the earlier ones.
 */
#include "support/GameFixture.h"

#include "frontend/Splash.h"

#include <optional>

using namespace game_test;

namespace {

// Gives the recorded texts from index mark onward that begin with prefix, in call order. The mark
// is the record's size taken earlier, so a record that has not grown since gives an empty list.
std::vector<std::string> textsSince(Launch& l, std::size_t mark, std::string_view prefix) {
  std::vector<std::string> out;
  const auto& calls = l.record().calls();
  for (std::size_t i = mark; i < calls.size(); ++i)
    if (calls[i].text.rfind(prefix, 0) == 0) out.push_back(calls[i].text);
  return out;
}

// Must come before startUp(), because it only stores the hook that sets the unit ids. Distinct ids
// let a recorded load or show be traced back to its slot.
void useThreeUnits(Launch& l) {
  l.configure = [](MobAdsNetwork& m) {
    m.Unit_Interstitial1 = "i1";
    m.Unit_Interstitial2 = "i2";
    m.Unit_Interstitial3 = "i3";
  };
}

// Copies the whole configuration and changes one field, so the rest of what the launch settings
// chose stays in force.
void setInterstitialFill(Launch& l, AdFill fill) {
  AdSdkConfig cfg = l.world.system<AdSdk>().config();
  cfg.interstitial.fill = fill;
  l.world.system<AdSdk>().setConfig(cfg);
}

// ---------------------------------------------------------------------------------
// Interstitials

TEST(Interstitial, FirstReadySlotElseTheSecondNetworkAndOnlyThenARefill) {
  struct Case {
    const char* name;
    std::vector<int> failed;  // slots whose reload failed before the show
    bool secondNetwork;
    // Empty when no slot of the first network can show, which sends the case to the refill checks.
    std::optional<int> shownSlot;
    bool secondShown;
  };
  // The rows walk down the order of choice: slot 2 when 1 is empty, slot 3 when 1 and 2 are, the
  // second network when all three are, and nothing when that network is missing too.
  const Case cases[] = {
      {"slot 1 failed, slot 2 loaded", {1}, true, 2, false},
      {"slots 1 and 2 empty, slot 3 ready", {1, 2}, true, 3, false},
      {"all failed, second network up", {1, 2, 3}, true, std::nullopt, true},
      {"all failed, second network unsupported", {1, 2, 3}, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch l(c.secondNetwork ? "" : "second=off");
    useThreeUnits(l);
    l.startUp();
    MobAdsNetwork* ads = l.ads();
    // Start-up has filled the slots, so one is emptied by requesting it again while no advert can
    // be supplied. Slots outside the failed list keep the advert they hold.
    setInterstitialFill(l, AdFill::NoFill);
    for (int slot : c.failed) {
      if (slot == 1) ads->RequestInterstitial1();
      if (slot == 2) ads->RequestInterstitial2();
      if (slot == 3) ads->RequestInterstitial3();
    }
    // The failures have to arrive before fill is restored, or a slot meant to be empty could end
    // up loaded.
    l.world.run(1.0);
    setInterstitialFill(l, AdFill::Fill);
    for (int slot : c.failed)
      EXPECT_TRUE(log::contains("interstitial ad" + std::to_string(slot) +
                                " failed to load an ad with error : No fill"));

    // Taken after the forced failures, whose own load calls would otherwise be counted as refills.
    const std::size_t mark = l.record().size();
    ads->ShowInterstitial();
    l.world.step();
    const std::vector<std::string> shown = textsSince(l, mark, "interstitial.show");
    if (c.shownSlot) {
      ASSERT_EQ(shown.size(), 1u);
      // The space after the number closes the id, so i1 could not match a longer id such as i10.
      EXPECT_EQ(shown[0].rfind("interstitial.show unit=i" + std::to_string(*c.shownSlot) + " ", 0), 0u)
          << shown[0];
      EXPECT_TRUE(log::contains("Interstitial opened."));
      EXPECT_TRUE(textsSince(l, mark, "interstitial.load unit=").empty()) << "the other slots keep their state";
    } else {
      EXPECT_TRUE(shown.empty());
      // One vain show requests all three units in slot order, even when the second network takes
      // over the show.
      EXPECT_EQ(textsSince(l, mark, "interstitial.load unit="),
                (std::vector<std::string>{"interstitial.load unit=i1", "interstitial.load unit=i2",
                                          "interstitial.load unit=i3"}));
    }
    EXPECT_EQ(textsSince(l, mark, "second.show placement=Interstitial_Android").size(), c.secondShown ? 1u : 0u);
    // A load of this placement is due here only in the last case, where the second network is
    // unsupported. When that network does show, its reload follows the close and is checked
    // further down.
    EXPECT_EQ(textsSince(l, mark, "second.load placement=Interstitial_Android").size(),
              !c.shownSlot && !c.secondNetwork ? 1u : 0u);

    const std::size_t beforeClose = l.record().size();
    l.world.run(6.0);
    if (c.shownSlot) {
      const std::string n = std::to_string(*c.shownSlot);
      EXPECT_TRUE(log::contains("Interstitial ad" + n + " full screen content closed."));
      EXPECT_EQ(textsSince(l, beforeClose, "interstitial.load unit="),
                (std::vector<std::string>{"interstitial.load unit=i" + n}))
          << "only the shown slot is refilled; a failed one waits for a show that finds none ready";
    }
    if (c.secondShown) {
      EXPECT_EQ(textsSince(l, beforeClose, "second.load placement=Interstitial_Android").size(), 1u)
          << "the placement is loaded again after its show";
    }
    EXPECT_FALSE(ads->isAdRunning);
  }
}

TEST(Interstitial, FailedShowOnlyLogsAndTheRunningFlagFollowsTheEvents) {
  Launch l("interstitial=failshow");
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  ads->ShowInterstitial();
  // The load succeeds under failshow and only the show is refused, so the error has to come
  // through the show's events.
  l.world.run(0.5);
  EXPECT_TRUE(log::contains("Interstitial failed with error : The advert could not be shown"));
  EXPECT_FALSE(ads->isAdRunning);
  EXPECT_TRUE(ads->interstitial1) << "the slot keeps its advert until it is refilled";
}

TEST(Interstitial, RunningAndClosedFlagsFollowTheShownAdvert) {
  Launch l;
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  ads->ShowInterstitial();
  // One step is enough for the advert to cover the app and raise isAdRunning; the six seconds
  // after it carry the advert past its close.
  l.world.step();
  EXPECT_TRUE(ads->isAdRunning);
  EXPECT_TRUE(l.world.appCovered());
  l.world.run(6.0);
  EXPECT_FALSE(ads->isAdRunning);
  EXPECT_TRUE(ads->isAdClosed);
}

TEST(Interstitial, SecondInterstitialOnlyWhenThatNetworkIsUp) {
  for (bool up : {true, false}) {
    Launch l(up ? "" : "second=off");
    l.startUp();
    const std::size_t mark = l.record().size();
    l.ads()->ShowSecondInterstitial();
    l.world.step();
    // With the network off, the request must leave no show call at all in the record, not merely a
    // failed one.
    EXPECT_EQ(textsSince(l, mark, "second.show").size(), up ? 1u : 0u);
  }
}

// ---------------------------------------------------------------------------------
// App-open advert

TEST(AppOpen, ShownOnlyIfLoadedWhenTheSplashAsks) {
  struct Case {
    const char* name;
    const char* settings;
    bool shown;
  };
  // The cases differ in when consent is settled. Known beforehand, it lets the load finish within
  // the splash's 3 seconds; with formdelay=5 the form outlasts that wait.
  for (Case c : {Case{"consent known: loaded in time", "consentknown=1", true},
                 Case{"slow consent form: still loading", "formdelay=5", false}}) {
    SCOPED_TRACE(c.name);
    Launch l(c.settings);
    // The splash asks for the app-open advert 3 scaled seconds after it starts, once.
    l.startExtras = [](World& w) { w.createObject("Splash")->addComponent<game::Splash>(); };
    l.launch();
    // Stops one frame short of the 3 seconds to prove that nothing is asked early. The three
    // frames that follow cross the moment with a little to spare.
    l.world.run(3.0 - kFrame);
    EXPECT_FALSE(log::contains("Showing app open ad.") || log::contains("App open ad is not ready yet."));
    l.world.run(3 * kFrame);
    EXPECT_EQ(log::contains("Showing app open ad."), c.shown);
    EXPECT_EQ(log::contains("App open ad is not ready yet."), !c.shown);
    EXPECT_EQ(l.record().countPrefix("appopen.show"), c.shown ? 1u : 0u);
    // About 12 seconds have now passed, well beyond the slow form too, so an advert that became
    // ready late would have had its chance to appear.
    l.world.run(9.0);
    EXPECT_EQ(l.world.activeSceneName(), "02_MainMenu");
    EXPECT_EQ(log::count("App open ad is not ready yet.") + log::count("Showing app open ad."), 1u)
        << "no second attempt";
    if (c.shown) {
      EXPECT_TRUE(log::contains("App open ad full screen content opened."));
      EXPECT_TRUE(log::contains("App open ad paid 1000 USD."));
      EXPECT_TRUE(log::contains("App open ad full screen content closed."));
      EXPECT_EQ(log::count("Loading the app open ad."), 2u) << "a closed advert is replaced";
      EXPECT_FALSE(l.ads()->isAppOpenRunning);
    }
  }
}

TEST(AppOpen, FailedLoadIsLoggedAndNotRetried) {
  Launch l("appopen=nofill consentknown=1");
  l.startUp();
  EXPECT_TRUE(log::contains("app open ad failed to load an ad with error : No fill"));
  l.ads()->ShowAppOpenAd();
  EXPECT_TRUE(log::contains("App open ad is not ready yet."));
  // Counted after the vain show, so 1 proves that neither the failed load nor ShowAppOpenAd asked
  // for another advert.
  EXPECT_EQ(l.record().countPrefix("appopen.load unit="), 1u);
}

// ---------------------------------------------------------------------------------
// Rewarded contract

TEST(Rewarded, EachOrderOfEventsAnswersAsTheContractSays) {
  struct Case {
    const char* name;
    const char* settings;
    // Number of answers the single request receives. Both counts are 0 when the advert fails to
    // show or is closed early: the caller then hears nothing, so game code cannot count on an
    // answer.
    int success;
    int failure;
    const char* line;  // a log line that must appear
  };
  // Skipping the second network's advert still counts as success, while closing the first
  // network's advert early does not.
  const Case cases[] = {
      {"earned", "", 1, 0, "Rewarded opened."},
      {"skipped on the second network", "rewarded=nofill second=skip", 1, 0,
       "Second advert network show complete Rewarded_Android"},
      {"failed to show", "rewarded=failshow", 0, 0, "Rewarded failed  with error : The advert could not be shown"},
      {"closed early", "rewarded=closeearly", 0, 0, "Rewarded ad full screen content closed."},
      {"nothing ready", "rewarded=nofill second=off", 0, 1,
       "Rewarded ad failed to load an ad with error : No fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch l(c.settings);
    l.startUp();
    MobAdsNetwork* ads = l.ads();
    // Start-up has already loaded once, so the reload made by the request itself is measured
    // against this number.
    const std::size_t loads = l.record().countPrefix("rewarded.load");
    Answers a;
    ads->ShowRewardedAd(a.onSuccess(), a.onFailure());
    EXPECT_EQ(a.failure, c.failure) << "a failure is answered before the call returns";
    if (c.failure) {
      EXPECT_EQ(l.record().countPrefix("rewarded.load"), loads + 1) << "and a new load starts";
    }
    l.world.run(7.0);
    EXPECT_EQ(a.success, c.success);
    EXPECT_EQ(a.failure, c.failure);
    EXPECT_TRUE(log::contains(c.line));
    EXPECT_FALSE(ads->isAdRunning);
  }
}

TEST(Rewarded, AShownAdvertIsReplacedWhenItCloses) {
  Launch l;
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  // Holding this pointer keeps the old advert alive after the manager lets go of it. isDestroyed()
  // can then still be asked, and the replacement cannot reuse the address, which the last
  // comparison depends on.
  std::shared_ptr<RewardedAd> first = ads->rewardedAd;
  Answers a;
  ads->ShowRewardedAd(a.onSuccess(), a.onFailure());
  ASSERT_TRUE(l.runUntil([] { return log::contains("Rewarded ad full screen content closed."); }));
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_FALSE(ads->isRewardedAdLoaded) << "loading again";
  l.world.run(1.0);
  EXPECT_TRUE(ads->isRewardedAdLoaded);
  EXPECT_NE(ads->rewardedAd, first);
}

// The manager stores one pair of actions, so the second request replaces the first one's. With the
// second network up, the reward of the advert already on screen goes to the latest caller; without
// it that caller gets a failure, and no success follows.
TEST(Rewarded, OnlyTheLatestOfTwoRequestsIsAnswered) {
  for (bool second : {true, false}) {
    SCOPED_TRACE(second ? "second network up" : "second network unsupported");
    Launch l(second ? "" : "second=off");
    l.startUp();
    Answers first, latest;
    l.ads()->ShowRewardedAd(first.onSuccess(), first.onFailure());
    l.ads()->ShowRewardedAd(latest.onSuccess(), latest.onFailure());
    l.world.run(7.0);
    EXPECT_EQ(first.success + first.failure, 0);
    // The first advert is busy on screen: the second request goes to the second
    // network (which is refused while the screen is taken) or finds nothing at all.
    EXPECT_EQ(latest.success, second ? 1 : 0);
    EXPECT_EQ(latest.failure, second ? 0 : 1);
  }
}

TEST(Rewarded, ARequestRightAfterACloseGoesToTheSecondNetworkOrFailsAtOnce) {
  for (bool second : {true, false}) {
    SCOPED_TRACE(second ? "second network up" : "second network unsupported");
    Launch l(second ? "" : "second=off");
    l.startUp();
    MobAdsNetwork* ads = l.ads();
    Answers watched, again;
    ads->ShowRewardedAd(watched.onSuccess(), watched.onFailure());
    // Stops at the close itself, while the replacement is still loading. A second later the first
    // network would be ready again and the gap under test would be gone.
    ASSERT_TRUE(l.runUntil([] { return log::contains("Rewarded ad full screen content closed."); }));
    ASSERT_EQ(watched.success, 1);
    const std::size_t mark = l.record().size();
    ads->ShowRewardedAd(again.onSuccess(), again.onFailure());
    EXPECT_EQ(again.failure, second ? 0 : 1);
    l.world.run(7.0);
    EXPECT_EQ(again.success, second ? 1 : 0);
    EXPECT_EQ(textsSince(l, mark, "second.show placement=Rewarded_Android").size(), second ? 1u : 0u);
  }
}

// The running success action asks for another video, which overwrites the stored action. The tag
// is captured by value and is long enough to sit on the heap, so reading it after the nested call
// would touch freed memory if the manager ran the stored action in place.
TEST(Rewarded, AnAnswerThatAsksForAnotherVideoIsSafe) {
  Launch l("second=off");
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  Answers first, nested;
  std::vector<std::string> said;
  const std::string tag = "the first request's answer, long enough to live outside the action";
  ads->ShowRewardedAd(
      [&, tag] {
        ads->ShowRewardedAd(nested.onSuccess(), nested.onFailure());
        said.push_back(tag);  // still running after the request replaced it
        ++first.success;
      },
      first.onFailure());
  l.world.run(7.0);
  EXPECT_EQ(first.success, 1);
  EXPECT_EQ(said, std::vector<std::string>{tag});
  EXPECT_EQ(nested.failure, 1) << "the advert is still on screen, so nothing else can be offered";
}

TEST(Rewarded, TheArgumentlessShowPaysNothingAndReloadsWhenNothingIsReady) {
  Launch l("rewarded=nofill");
  l.startUp();
  // There are no actions to answer, so the reload is the effect to look for. It is counted before
  // any frame runs, which means the call itself must start it.
  const std::size_t loads = l.record().countPrefix("rewarded.load");
  l.ads()->ShowRewardedAd();
  EXPECT_EQ(l.record().countPrefix("rewarded.load"), loads + 1);
  EXPECT_EQ(l.record().countPrefix("rewarded.show"), 0u);
}

}  // namespace

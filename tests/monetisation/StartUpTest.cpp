/*
 * Runs the launch from consent to the next scene frame by frame, then tests the connectivity
 * checks and the banners of the same advert manager. The consent outcome decides whether the
 * advert networks start and which scene follows five real seconds later. Once adverts start, the
 * load requests go out and the banner views are created. Results are read from the call record,
 * the manager's public fields and the list of loaded scenes.
 */
#include "support/GameFixture.h"

using namespace game_test;

namespace {

// The real time of the last consent answer, as the consent service records it.
struct ConsentClock {
  // Negative means no answer yet; the later check that the starting moment lies above 0 catches
  // that case.
  double answered = -1.0;
  int id = 0;
  CallRecord* record = nullptr;
  // The listener refers to this object and to the launch, so declare the clock after its Launch:
  // it is then destroyed first and unregisters in time.
  explicit ConsentClock(Launch& l) : record(&l.record()) {
    id = record->addListener([this, &l](const RecordedCall& c) {
      // Skips the update request and the form being shown, which are not answers. Each later
      // answer overwrites the time, so the last one stands.
      if (c.kind == "consent" && c.text != "consent.update" && c.text.find(" shown") == std::string::npos)
        answered = l.now();
    });
  }
  ~ConsentClock() { record->removeListener(id); }
  ConsentClock(const ConsentClock&) = delete;
  ConsentClock& operator=(const ConsentClock&) = delete;
};

TEST(StartUp, ConsentPathsHandOverFiveRealSecondsLaterOnce) {
  // The moment the five seconds count from: consent already known starts the wait at once, while
  // the other cases wait for the answer.
  enum class From { ConsentAnswer, Start };
  struct Case {
    const char* name;
    const char* settings;
    float timeScale;
    const char* scene;
    From from;
    bool advertsStarted;
    int consentKey;  // -1: not written
  };
  const Case cases[] = {
      {"first launch, consent given", "consent=granted", 1.0f, "02_MainMenu", From::ConsentAnswer, true, -1},
      {"first launch, frozen time scale", "consent=granted", 0.0f, "02_MainMenu", From::ConsentAnswer, true, -1},
      {"consent known from an earlier run", "consent=granted consentknown=1", 1.0f, "02_MainMenu", From::Start,
       true, -1},
      {"consent refused", "consent=denied", 1.0f, "01_NoAds", From::ConsentAnswer, false, -1},
      {"consent error", "consent=error:no-form", 1.0f, "01_NoAds", From::ConsentAnswer, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch l(c.settings);
    // Listening has to begin before launch(), or an early answer could be missed.
    ConsentClock consent(l);
    l.launch();
    // Set before the first step, so in the frozen case the whole wait passes at time scale 0 and
    // only real time can end it.
    l.world.setTimeScale(c.timeScale);
    l.world.step();
    const double started = l.now();
    ASSERT_TRUE(l.runUntil([&] { return l.world.activeSceneIndex() != 0; }));
    const double from = c.from == From::Start ? started : consent.answered;
    ASSERT_GT(from, 0.0);
    // Rounding is allowed for below and two frames above: an answer at 0.5 s must lead to the
    // hand-over between 5.5 and about 5.533 s.
    EXPECT_GE(l.now() - from, 5.0 - 1e-6);
    EXPECT_LE(l.now() - from, 5.0 + 2 * kFrame);
    EXPECT_EQ(l.world.activeSceneName(), c.scene);
    // Longer than another five-second wait, so a second hand-over would show up as a third loaded
    // scene.
    l.world.run(8.0);
    EXPECT_EQ(l.scenes.loaded.size(), 2u) << "the start-up scene and one hand-over";
    EXPECT_EQ(l.record().count("sdk.initialize"), c.advertsStarted ? 1u : 0u);
    EXPECT_EQ(l.record().countPrefix("second.initialize game="), c.advertsStarted ? 1u : 0u);
    // Presence is tested apart from the value, since 0 is a value that gets written: after a
    // consent error the key exists and holds 0.
    EXPECT_EQ(l.store.hasKey("Consent"), c.consentKey >= 0);
    if (c.consentKey >= 0) {
      EXPECT_EQ(l.store.getInt("Consent"), c.consentKey);
      EXPECT_TRUE(log::contains("Failed to gather consent with error: no-form"));
    }
  }
}

// Known consent starts the adverts in the first frame while the form is still pending. The refusal
// then arrives during the wait for the main menu, and 01_NoAds must not be loaded as well.
TEST(StartUp, ConsentWithdrawnAfterAdvertsStartedDoesNotRaceTheMainMenu) {
  Launch l("consent=granted consentknown=1");
  l.launch();
  l.world.step();
  ASSERT_TRUE(l.ads()->adsInitializeStarted());
  // The player withdraws consent on the form still on its way.
  ConsentConfig withdrawn;
  withdrawn.outcome = ConsentOutcome::Denied;
  l.world.system<Consent>().setConfig(withdrawn);
  l.world.run(12.0);
  EXPECT_FALSE(l.world.system<Consent>().canRequestAds());
  EXPECT_EQ(l.scenes.loaded, (std::vector<std::string>{"01_Splash", "02_MainMenu"}));
}

TEST(StartUp, AdvertStartUpRequestsEveryFormatOnceInOrder) {
  Launch l;
  l.configure = [](MobAdsNetwork& m) {
    m.Unit_Interstitial1 = "i1";
    m.Unit_Interstitial2 = "i2";
    m.Unit_Interstitial3 = "i3";
    m.SecondNetworkIdAndroid = "game-42";
    m.TestMode = true;
  };
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  ASSERT_TRUE(ads);
  EXPECT_TRUE(ads->initialized);
  EXPECT_EQ(ads->_gameId, "game-42");
  EXPECT_TRUE(l.record().contains("sdk.mainthreadevents 1"));
  EXPECT_TRUE(l.record().contains("second.initialize game=game-42 test=1"));
  // Comparing the whole list checks both the order and that each unit was requested once. The
  // index comparisons below extend the order to rewarded and then app-open adverts.
  const std::vector<std::string> loads = l.record().texts("interstitial.load unit=");
  EXPECT_EQ(loads, (std::vector<std::string>{"interstitial.load unit=i1", "interstitial.load unit=i2",
                                             "interstitial.load unit=i3"}));
  EXPECT_LT(l.record().indexOf("interstitial.load unit=i3"),
            l.record().indexOf("rewarded.load unit=" + ads->Unit_Rewarded));
  EXPECT_LT(l.record().indexOf("rewarded.load unit=" + ads->Unit_Rewarded),
            l.record().indexOf("appopen.load unit=" + ads->UnitAppOpen));
  EXPECT_TRUE(l.record().contains("second.load placement=Interstitial_Android"));
  EXPECT_TRUE(l.record().contains("second.load placement=Rewarded_Android"));
  EXPECT_TRUE(ads->interstitial1 && ads->interstitial2 && ads->interstitial3);
  EXPECT_TRUE(ads->isRewardedAdLoaded);
  EXPECT_TRUE(ads->appOpenAd);
}

TEST(StartUp, ASecondManagerInALaterSceneRemovesItself) {
  Launch l;
  l.startUp();
  MobAdsNetwork* first = l.ads();
  ASSERT_TRUE(first);
  GameObject* copy = l.world.createObject("AnotherAdManager");
  copy->addComponent<MobAdsNetwork>();
  l.world.run(2.0);
  EXPECT_EQ(l.ads(), first);
  EXPECT_EQ(l.world.find("AnotherAdManager"), nullptr);
  EXPECT_EQ(l.record().count("sdk.initialize"), 1u);
}

// ---------------------------------------------------------------------------------
// Connectivity

TEST(Connectivity, AnAnswerAt2Point9SecondsClearsTheFlag) {
  Launch l;
  l.world.system<Device>().setPingLatency(2.9);
  l.launch();
  l.world.step();
  MobAdsNetwork* ads = l.ads();
  ads->AdFailScenerio = true;
  const double started = l.now();
  // The two readings bracket the 2.9 s answer by 0.05 s on each side, and 2.9 s is itself just
  // inside the 3-second timeout.
  l.runUntilReal(started + 2.85);
  EXPECT_TRUE(ads->AdFailScenerio) << "no check has ended yet";
  l.runUntilReal(started + 2.95);
  EXPECT_FALSE(ads->AdFailScenerio);
}

TEST(Connectivity, NoAnswerEndsTheCheckAtTheFirstFramePastTheTimeout) {
  Launch l("ping=none");
  l.launch();
  l.world.step();
  MobAdsNetwork* ads = l.ads();
  const double started = l.world.time().time;
  double previous = started;
  // previous ends as the time of the last frame without the flag. Requiring it at or below 3.0 and
  // the current time above 3.0 leaves just one possible frame. The 10-second cap ends the loop if
  // the flag never rises.
  while (!ads->AdFailScenerio && l.world.time().time < started + 10.0) {
    previous = l.world.time().time;
    l.world.step();
  }
  ASSERT_TRUE(ads->AdFailScenerio);
  EXPECT_GT(l.world.time().time - started, 3.0);
  EXPECT_LE(previous - started, 3.0);
}

TEST(Connectivity, NoNewChecksWhileFrozenButARunningOneStillGetsItsAnswer) {
  Launch l;
  l.world.system<Device>().setPingLatency(0.5);
  l.launch();
  l.world.run(2.5);  // checks at 0, 1 and 2 s; the last is in flight
  MobAdsNetwork* ads = l.ads();
  const std::size_t pings = l.record().countPrefix("ping host=");
  EXPECT_EQ(pings, 3u);
  // Equal counts mean that every ping went to hostToPing.
  EXPECT_EQ(l.record().count("ping host=" + ads->hostToPing), pings);
  ads->AdFailScenerio = true;
  l.world.setTimeScale(0.0f);
  // The third check began at 2 s with a latency of 0.5 s, so 0.6 s more is enough for its answer.
  l.world.run(0.6);
  EXPECT_FALSE(ads->AdFailScenerio) << "the running check ends on its ping";
  // With pings unanswered, a check started during the freeze would time out and raise the flag
  // again, so ten quiet seconds show that none began.
  l.world.system<Device>().setPingLatency(std::nullopt);
  ads->AdFailScenerio = false;
  l.world.run(10.0);
  EXPECT_EQ(l.record().countPrefix("ping host="), pings);
  EXPECT_FALSE(ads->AdFailScenerio);
  l.world.setTimeScale(1.0f);
  // Covers the one-second interval to the next check plus its 3-second timeout.
  l.world.run(4.5);
  EXPECT_GT(l.record().countPrefix("ping host="), pings);
  EXPECT_TRUE(ads->AdFailScenerio) << "unanswered checks time out once time runs again";
}

TEST(Connectivity, OfflineDeviceIsReportedAsNoAdverts) {
  Launch l("network=none");
  l.launch();
  l.world.run(3.5);
  EXPECT_TRUE(l.ads()->AdFailScenerio);
  l.world.system<Device>().setReachability(Reachability::ViaCarrier);
  l.world.run(4.0);  // past the time-outs of the checks started offline
  EXPECT_FALSE(l.ads()->AdFailScenerio);
}

// ---------------------------------------------------------------------------------
// Banners

TEST(Banners, StartUpCreatesBothWithTheirSizesAndWantedStates) {
  struct Case {
    game::AdSizes type;
    BannerSize size;
    game::BannerStatus standard;
    game::BannerStatus custom;
  };
  // The cases swap the wanted states, so each of the two banners is seen once shown and once
  // hidden.
  for (Case c : {Case{game::AdSizes::Banner, BannerSize::Standard, game::BannerStatus::Show, game::BannerStatus::Hide},
                 Case{game::AdSizes::SmartBanner, BannerSize::Smart, game::BannerStatus::Hide, game::BannerStatus::Show}}) {
    Launch l;
    l.configure = [c](MobAdsNetwork& m) {
      m._bannerType = c.type;
      m._bannerPosition = game::AdPosition::Top;
      m.statusOfBanner = c.standard;
      m.statusOfCustomBanner = c.custom;
    };
    l.startUp();
    MobAdsNetwork* ads = l.ads();
    ASSERT_TRUE(ads->bannerView && ads->customBannerView);
    EXPECT_EQ(ads->bannerView->size(), c.size);
    EXPECT_EQ(ads->bannerView->position(), BannerPosition::Top);
    EXPECT_EQ(ads->customBannerView->size(), BannerSize::MediumRectangle);
    // Both views load whatever their wanted state, so a hidden one is hidden by choice and not for
    // lack of content.
    EXPECT_TRUE(ads->bannerView->isLoaded());
    EXPECT_TRUE(ads->isCustomBannerLoaded);
    EXPECT_EQ(ads->bannerView->isShowing(), c.standard == game::BannerStatus::Show);
    EXPECT_EQ(ads->customBannerView->isShowing(), c.custom == game::BannerStatus::Show);
  }
}

TEST(Banners, HiddenBeforeLoadingStaysHiddenWhenTheLoadCompletes) {
  Launch l;
  l.launch();
  // Stops in the gap between creation and loading, where a hide has to be remembered until the
  // content arrives.
  ASSERT_TRUE(l.runUntil([&] { return l.ads()->bannerView != nullptr; }));
  MobAdsNetwork* ads = l.ads();
  ASSERT_FALSE(ads->bannerView->isLoaded());
  ads->HideBanner();
  ads->HideCustomBanner();
  l.world.run(1.0);
  ASSERT_TRUE(ads->bannerView->isLoaded());
  EXPECT_FALSE(ads->bannerView->isVisible());
  EXPECT_FALSE(ads->customBannerView->isVisible());
  EXPECT_EQ(ads->statusOfBanner, game::BannerStatus::Hide);
  ads->ShowBanner();
  EXPECT_TRUE(ads->bannerView->isShowing());
  // The two are the standard and the custom banner made at start-up.
  EXPECT_EQ(l.record().countPrefix("banner.create"), 2u) << "an existing view is shown, not replaced";
}

TEST(Banners, AShowWithNoViewRequestsOneThatShowsWhenLoaded) {
  Launch l("consent=denied");  // no advert start-up: no banner was ever requested
  l.launch();
  l.world.run(1.0);
  MobAdsNetwork* ads = l.ads();
  ASSERT_FALSE(ads->customBannerView);
  ads->HideBanner();
  EXPECT_FALSE(ads->bannerView) << "hiding with no view only records the wish";
  ads->ShowCustomBanner();
  ASSERT_TRUE(ads->customBannerView);
  EXPECT_EQ(ads->customBannerView->size(), BannerSize::MediumRectangle);
  l.world.run(1.0);
  EXPECT_TRUE(ads->customBannerView->isShowing());
}

TEST(Banners, RemovedBannerIsForgottenSoTheNextShowRequestsANewOne) {
  Launch l;
  l.startUp();
  MobAdsNetwork* ads = l.ads();
  // Holding a reference keeps the old view alive after removal, so its destroyed state can be read
  // and its address cannot be reused by the new view.
  std::shared_ptr<BannerView> old = ads->bannerView;
  ads->RemoveBanner();
  EXPECT_TRUE(old->isDestroyed());
  EXPECT_FALSE(ads->bannerView);
  ads->RemoveBanner();  // nothing left to remove
  ads->ShowBanner();
  ASSERT_TRUE(ads->bannerView);
  EXPECT_NE(ads->bannerView, old);
  l.world.run(1.0);
  EXPECT_TRUE(ads->bannerView->isShowing());
}

TEST(Banners, RateUsOpensTheStorePageOfThePackage) {
  Launch l;
  l.configure = [](MobAdsNetwork& m) { m.PackageName = "com.example.horses"; };
  l.launch();
  l.world.step();
  l.ads()->RateUs();
  const auto& urls = l.world.system<Device>().openedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0].find("?id=com.example.horses"), std::string::npos);
}

}  // namespace

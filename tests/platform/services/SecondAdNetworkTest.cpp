/*
 * Checks the second advert network on its own and beside the main SDK. The network has to be
 * initialised, then a placement loaded and shown, in that order, and one load pays for one show.
 * Callbacks arrive from later ticks and are written to a journal as text. Its adverts cover the
 * app in the same way as the SDK's, and it refuses to open while one of those is showing.
 */
#include "ServiceFixture.h"

using namespace platform;
using services_test::ServiceWorld;

namespace {

struct ShowJournal {
  std::vector<std::string> events;
  // The callbacks hold a pointer to this journal, so it has to outlive the show. Several shows may
  // share one journal.
  SecondShowCallbacks callbacks() {
    SecondShowCallbacks cb;
    cb.onStart = [this](const std::string& p) { events.push_back("start " + p); };
    cb.onFailure = [this](const std::string& p, const std::string& e) {
      events.push_back("failure " + p + ": " + e);
    };
    cb.onComplete = [this](const std::string& p, ShowCompletion c) {
      events.push_back("complete " + p + (c == ShowCompletion::Completed ? " completed" : " skipped"));
    };
    return cb;
  }
};

void initialiseAndLoad(ServiceWorld& w, const std::string& placement) {
  // The waits keep the order: 0.5 seconds for initialisation to finish before load(), then 1 for
  // the load. Callbacks are left empty, so a failed load surfaces only in the later show.
  w.second().initialize("1234567", true, {});
  w.world.run(0.5);
  w.second().load(placement, {});
  w.world.run(1.0);
}

TEST(SecondAdNetwork, ShowsALoadedPlacementOnceCoveringTheApp) {
  ServiceWorld w("length=3");
  initialiseAndLoad(w, "Rewarded_Android");
  ASSERT_TRUE(w.second().isInitialized());
  ShowJournal j;
  w.second().show("Rewarded_Android", j.callbacks());
  w.world.step();
  EXPECT_TRUE(w.world.appCovered());
  const double frozen = w.gameTime();
  w.world.run(2.9);
  EXPECT_EQ(w.gameTime(), frozen);
  w.world.run(0.2);
  EXPECT_FALSE(w.world.appCovered());
  w.second().show("Rewarded_Android", j.callbacks());  // the load was used up
  w.world.step();
  EXPECT_EQ(j.events, (std::vector<std::string>{
                          "start Rewarded_Android", "complete Rewarded_Android completed",
                          "failure Rewarded_Android: Placement is not ready"}));
  EXPECT_EQ(w.probe->pauses, (std::vector<bool>{true, false}));
}

TEST(SecondAdNetwork, OffMeansNotSupportedAndEverythingFails) {
  ServiceWorld w("second=off");
  EXPECT_FALSE(w.second().isSupported());
  std::string initError;
  w.second().initialize("1234567", false, {nullptr, [&](const std::string& e) { initError = e; }});
  w.world.run(1.0);
  EXPECT_FALSE(w.second().isInitialized());
  EXPECT_FALSE(initError.empty());
  ShowJournal j;
  w.second().show("Interstitial_Android", j.callbacks());
  w.world.run(1.0);
  ASSERT_EQ(j.events.size(), 1u);
  // rfind with position 0 matches only at the start of the string, so the reason after the name
  // may vary.
  EXPECT_EQ(j.events[0].rfind("failure Interstitial_Android", 0), 0u);
  EXPECT_FALSE(w.world.appCovered());
}

TEST(SecondAdNetwork, SkipIsReportedAsSkipped) {
  ServiceWorld w("second=skip length=1");
  initialiseAndLoad(w, "Rewarded_Android");
  ShowJournal j;
  w.second().show("Rewarded_Android", j.callbacks());
  w.world.run(2.0);
  EXPECT_EQ(j.events.back(), "complete Rewarded_Android skipped");
}

TEST(SecondAdNetwork, DoesNotOpenOverTheSdksAdvert) {
  ServiceWorld w;
  initialiseAndLoad(w, "Interstitial_Android");
  auto ad = w.loadRewarded();
  ASSERT_TRUE(ad);
  ad->show(nullptr);
  ShowJournal j;
  // Asked for in the same frame as the SDK's advert, which came first and wins. The single pause
  // pair below shows that one cover was opened.
  w.second().show("Interstitial_Android", j.callbacks());
  w.world.run(6.0);
  EXPECT_EQ(j.events, std::vector<std::string>{
                          "failure Interstitial_Android: Another full-screen advert is showing"});
  EXPECT_EQ(w.probe->pauses, (std::vector<bool>{true, false}));
}

}  // namespace

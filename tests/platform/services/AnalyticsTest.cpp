/*
 * Checks two analytics clients: one that must pass a dependency check on a worker thread before it
 * accepts events, and one that turns progress, design and advert events into lines of text. The
 * check doesn't answer inside the call but once the world ticks. By default that tick waits for
 * the worker, while with overlapFrame the worker may go on running beside the game frame. Values
 * that a test's own callback writes on the worker are therefore atomic.
 */
#include "ServiceFixture.h"

#include "platform/services/AnalyticsReady.h"
#include "platform/services/EventAnalytics.h"
#include "platform/services/ProgressAnalytics.h"

#include <atomic>
#include <thread>

using namespace platform;
using services_test::ServiceWorld;

namespace {

TEST(EventAnalytics, TheDependencyCheckAnswersOnceOnAWorkerThread) {
  ServiceWorld w;
  auto& client = w.world.system<EventAnalytics>();
  std::atomic<int> calls{0};
  std::atomic<bool> onWorker{false};
  const auto mainId = std::this_thread::get_id();
  client.checkAndFixDependenciesAsync([&](DependencyStatus s) {
    onWorker = std::this_thread::get_id() != mainId;
    EXPECT_EQ(s, DependencyStatus::Available);
    ++calls;
  });
  EXPECT_EQ(calls, 0) << "never inside the call";
  w.world.step();
  EXPECT_EQ(calls, 1) << "the main thread waits for the worker in the tick where it completes";
  EXPECT_TRUE(onWorker);
  w.world.run(2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.checksCompleted(), 1);
}

TEST(EventAnalytics, ReadyHelperPublishesTheHandleBeforeTheFlag) {
  for (bool overlap : {false, true}) {
    SCOPED_TRACE(overlap ? "worker overlaps the frame" : "main thread waits");
    ServiceWorld w;
    w.config.analytics.overlapFrame = overlap;
    // The constructor has already applied the config, so the changed overlap setting has to be
    // applied again before the check is requested.
    w.config.applyTo(w.world);
    auto& client = w.world.system<EventAnalytics>();
    w.world.system<Device>().setApplicationIdentifier("com.example.ready");
    AnalyticsReady ready;
    client.checkAndFixDependenciesAsync(ready.completion(client));
    EXPECT_FALSE(ready.done());
    // Events sent before the check completes are dropped, not kept for later, so only level_start
    // reaches events().
    client.logEvent("too_early");
    w.world.step();
    // With the overlap the worker may still be running here: spin as a game frame would.
    while (!ready.done()) std::this_thread::yield();
    ASSERT_TRUE(ready.isReady());
    EXPECT_EQ(ready.app().appId, "com.example.ready");
    EXPECT_TRUE(client.collectionEnabled());
    client.logEvent("level_start", {{"level", "3"}});
    w.world.step();
    EXPECT_EQ(client.events(), std::vector<std::string>{"event level_start level=3"});
    EXPECT_TRUE(w.record().contains("analytics.dropped too_early reason=not ready"));
    EXPECT_TRUE(w.record().contains("analytics.dependencies status=available"));
    EXPECT_TRUE(w.record().contains("analytics.collection on"));
  }
}

TEST(EventAnalytics, UnavailableDependenciesLeaveTheClientOff) {
  ServiceWorld w("analytics=unavailable");
  auto& client = w.world.system<EventAnalytics>();
  AnalyticsReady ready;
  client.checkAndFixDependenciesAsync(ready.completion(client));
  w.world.step();
  // done() only says that the check has finished; isReady() tells whether it succeeded. Turning
  // collection on by hand doesn't get round a failed check.
  EXPECT_TRUE(ready.done());
  EXPECT_FALSE(ready.isReady());
  EXPECT_NE(ready.status(), DependencyStatus::Available);
  EXPECT_EQ(ready.app().appId, "");
  client.setCollectionEnabled(true);
  client.logEvent("anything");
  EXPECT_TRUE(client.events().empty());
}

TEST(EventAnalytics, AWorldTornDownWithAWorkerRunningJoinsIt) {
  std::atomic<int> calls{0};
  {
    ServiceWorld w;
    w.config.analytics.overlapFrame = true;
    w.config.applyTo(w.world);
    auto& client = w.world.system<EventAnalytics>();
    client.checkAndFixDependenciesAsync([&](DependencyStatus) {
      // The sleep keeps the worker busy past the end of step(), so the world is destroyed while it
      // runs. The counter lives outside the scope because the worker writes to it until it is
      // joined.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++calls;
    });
    w.world.step();
  }
  EXPECT_EQ(calls, 1);
}

TEST(ProgressAnalytics, EventsAsText) {
  ServiceWorld w;
  auto& client = w.world.system<ProgressAnalytics>();
  client.initialize();
  client.progressionEvent(ProgressionStatus::Start, "GamePlay", "Level", {}, 0);
  client.progressionEvent(ProgressionStatus::Complete, "GamePlay", "Level", {}, 4);
  // With an empty second part the third is left out of the text, and no score is printed as none
  // was passed.
  client.progressionEvent(ProgressionStatus::Fail, "World", {}, "ignored without p2");
  client.designEvent("LevelComplete:StoryMode levelNumber:4");
  client.designEvent("MainMenu:PlayButtonClicked", 1.0);
  client.adEvent(AdAction::FailedShow, AdType::RewardedVideo, "09_StoryMode", "3");
  EXPECT_EQ(client.events(),
            (std::vector<std::string>{
                "progression Start GamePlay:Level score=0",
                "progression Complete GamePlay:Level score=4",
                "progression Fail World",
                "design LevelComplete:StoryMode levelNumber:4",
                "design MainMenu:PlayButtonClicked value=1",
                "adevent FailedShow RewardedVideo network=09_StoryMode placement=3",
            }));
  EXPECT_TRUE(w.record().contains("progression Complete GamePlay:Level score=4"));
}

}  // namespace

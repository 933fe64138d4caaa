/*
 * Checks how the analytics component brings up its client, whose dependency check may finish on a
 * worker thread. A test adds the component to a bare configured world, steps until the check is
 * answered and reads what the client recorded. Events sent before that answer, or after a failed
 * one, are lost.
 */
#include "support/GameFixture.h"

#include "monetisation/AnalyticsInit.h"

#include "platform/services/EventAnalytics.h"

#include <thread>

using namespace game_test;
using game::AnalyticsInit;

namespace {

struct AnalyticsLaunch {
  World world;
  ServiceConfig config;
  // The overlap flag is set after the text is parsed, so it wins over the settings, and before
  // applyTo(), so it still reaches the world. The parse is checked with EXPECT because ASSERT
  // cannot be used in a constructor.
  explicit AnalyticsLaunch(std::string_view settings = {}, bool overlap = false) {
    std::string error;
    EXPECT_TRUE(config.applyAll(settings, error)) << error;
    config.analytics.overlapFrame = overlap;
    config.applyTo(world);
    log::clear();
  }
  AnalyticsInit* add(const char* name) { return world.createObject(name)->addComponent<AnalyticsInit>(); }
  EventAnalytics& client() { return world.system<EventAnalytics>(); }
};

TEST(AnalyticsInit, ReadyClientTakesEventsAndTheOutcomeIsLoggedOnce) {
  for (bool overlap : {false, true}) {
    SCOPED_TRACE(overlap ? "worker overlaps the frame" : "main thread waits for the worker");
    AnalyticsLaunch a("", overlap);
    // Set before the component exists, so the identifier is there when app.appId is filled.
    a.world.system<Device>().setApplicationIdentifier("com.example.horses");
    AnalyticsInit* init = a.add("Analytics");
    EXPECT_FALSE(init->IsInitized());
    init->LogAnalyticsEvent("too_early");
    a.world.step();
    // With the overlap the answer may still be on the worker: the game polls as a frame would.
    while (!init->IsInitized()) {
      std::this_thread::yield();
      a.world.step();
    }
    // Extra frames would repeat the log line if the outcome were reported on every update.
    a.world.runFrames(3);
    EXPECT_EQ(init->app.appId, "com.example.horses");
    EXPECT_TRUE(a.client().collectionEnabled());
    init->LogAnalyticsEvent("level_started");
    a.world.step();
    EXPECT_EQ(a.client().events(), std::vector<std::string>{"event level_started"})
        << "an event before the client was ready is dropped, not queued";
    EXPECT_EQ(log::count("Analytics dependencies are available; analytics collection is on."), 1u);
  }
}

TEST(AnalyticsInit, UnavailableDependenciesLeaveTheClientOffForTheRun) {
  AnalyticsLaunch a("analytics=unavailable");
  AnalyticsInit* init = a.add("Analytics");
  a.world.run(1.0);
  EXPECT_FALSE(init->IsInitized());
  EXPECT_EQ(log::count("Could not resolve all analytics dependencies: UnavailableOther"), 1u);
  init->LogAnalyticsEvent("dropped");
  a.world.run(1.0);
  EXPECT_TRUE(a.client().events().empty());
}

TEST(AnalyticsInit, ALaterCopyRemovesItselfWithoutASecondCheck) {
  AnalyticsLaunch a;
  AnalyticsInit* first = a.add("Analytics");
  a.world.run(0.5);
  GameObject* later = a.world.createObject("LaterAnalytics");
  later->addComponent<AnalyticsInit>();
  a.world.run(0.5);
  EXPECT_EQ(AnalyticsInit::instance.get(), first);
  // Only the component goes, so the pointer to its object stays valid for this lookup.
  EXPECT_EQ(later->getComponent<AnalyticsInit>(), nullptr);
  EXPECT_NE(a.world.find("LaterAnalytics"), nullptr) << "its object stays";
  EXPECT_EQ(a.client().checksCompleted(), 1);
  EXPECT_TRUE(a.world.survivesLoads(first->gameObject()));
}

}  // namespace

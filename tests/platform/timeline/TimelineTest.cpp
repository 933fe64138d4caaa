/*
 * Runs small worlds with a Timeline system added and checks what it records from scenes, objects,
 * prefs, logs, the device, adverts and direct calls. A test adds the timeline first, causes events
 * while stepping the world, then reads the entries back through queries or as printed text.
 * Entries carry both game time and real time, and some checks rest on how the two part when the
 * time scale drops or an advert covers the app.
 */
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsService.h"
#include "platform/services/AdSdk.h"
#include "platform/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Acts at fixed frames: 30 shows the panel, 60 halves the time scale, 90 writes a
// pref, 120 logs.
class Script : public Behaviour {
 public:
  // Raised before the comparisons in onUpdate, so the first update counts as frame 1.
  int frame = 0;
  void onUpdate() override {
    ++frame;
    if (frame == 30) world().find("Canvas/Panel")->setActive(true);
    if (frame == 60) world().setTimeScale(0.5f);
    if (frame == 90) prefs().setInt("Coins", 500);
    if (frame == 120) log::info("Level started");
  }
};

struct TimelineWorld {
  World world;
  // Declared after world because its initializer uses it. The system is in place before a scene
  // loads, so the load itself gets an entry.
  Timeline& timeline = world.addSystem<Timeline>();
  TimelineWorld() {
    auto scenes = std::make_shared<CodeSceneSource>();
    scenes->add("00_Start", [](World&) {});
    scenes->add("09_StoryMode", [](World& w) {
      GameObject* canvas = w.createObject("Canvas");
      // Switched off while the scene is being built, which must leave no entry; the switch to on
      // at frame 30 must leave one.
      w.createObject("Panel", canvas)->setActive(false);
      w.createObject("Script")->addComponent<Script>();
    });
    world.setSceneSource(scenes);
  }
};

TEST(Timeline, RecordsASmallRunInOrderWithGameTimes) {
  TimelineWorld w;
  ASSERT_TRUE(w.world.loadSceneNow(1));
  w.world.runFrames(130);

  std::vector<TimelineEntry> picked;
  // Other log lines are left out, so the comparison does not depend on what else is logged during
  // the run.
  for (const auto& e : w.timeline.entries())
    if (e.kind != "log" || e.text == "Level started") picked.push_back(e);
  ASSERT_EQ(picked.size(), 5u) << w.timeline.print();
  // At 60 frames a second, frame 30 is 0.5 s and frame 60 is 1.0 s. From there a frame adds only
  // 1/120 s, so frame 90 falls at 1.0 + 30/120 = 1.25 and frame 120 at 1.5.
  const struct {
    const char* kind;
    const char* text;
    double time;
  } expected[] = {
      {"scene", "09_StoryMode (index 1)", 0.0},
      {"active", "Canvas/Panel on", 0.5},
      {"timescale", "0.5", 1.0},
      {"prefs", "Coins = 500", 1.25},
      {"log", "Level started", 1.5},
  };
  for (std::size_t i = 0; i < picked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(picked[i].kind, expected[i].kind);
    EXPECT_EQ(picked[i].text, expected[i].text);
    EXPECT_NEAR(picked[i].gameTime, expected[i].time, 1e-4);
  }
  EXPECT_GT(picked[3].realTime, picked[3].gameTime) << "real time runs on at half scale";
  EXPECT_EQ(picked[1].frame, 30u);
  EXPECT_FALSE(w.timeline.contains("active", "Panel off")) << "scene content is not an event";
}

TEST(Timeline, PrintsOneLinePerEntry) {
  // Of the three numbers only 12.345 reaches the printed line, rounded to two decimals; 20.0 and
  // 700 do not appear.
  TimelineEntry e{12.345, 20.0, 700, "scene", "09_StoryMode (index 9)"};
  EXPECT_EQ(Timeline::format(e), "  12.35s  scene      09_StoryMode (index 9)");
  e.kind = "text";
  // The line break must come out as a backslash and an n, which keeps the entry on one line.
  e.text = "Canvas/Story: Ride\nto the farm";
  EXPECT_EQ(Timeline::format(e), "  12.35s  text       Canvas/Story: Ride\\nto the farm");
}

TEST(Timeline, HearsTheDeviceTheServicesAndTheAppCover) {
  World world;
  Timeline& timeline = world.addSystem<Timeline>();
  world.system<Device>().vibrate();
  world.system<Device>().openUrl("mailto:someone@example.com");
  std::shared_ptr<InterstitialAd> ad;
  world.system<AdSdk>().loadInterstitial("u", [&](std::shared_ptr<InterstitialAd> a) { ad = std::move(a); }, nullptr);
  // The advert arrives through the callback during this second; show() below needs it.
  world.run(1.0);
  ASSERT_TRUE(ad);
  ad->show();
  world.run(6.0);
  EXPECT_TRUE(timeline.contains("vibrate", "vibrate"));
  EXPECT_TRUE(timeline.contains("link", "link.refused scheme=mailto"));
  EXPECT_TRUE(timeline.contains("log", "Refused to open a link"));
  EXPECT_TRUE(timeline.contains("ad", "interstitial.opened unit=u"));
  const auto app = timeline.ofKind("app");
  ASSERT_EQ(app.size(), 2u);
  EXPECT_EQ(app[0].text, "covered");
  EXPECT_EQ(app[1].text, "uncovered");
  // The advert covers the app for five seconds of real time while game time stands still, so both
  // entries share one game time.
  EXPECT_EQ(app[0].gameTime, app[1].gameTime);
  EXPECT_NEAR(app[1].realTime - app[0].realTime, 5.0, 0.02);
}

TEST(Timeline, QueriesSinceLastAndIgnoredKinds) {
  World world;
  Timeline& timeline = world.addSystem<Timeline>();
  timeline.setIgnored("ping", true);
  world.system<Device>().ping("example.org");
  timeline.record("input", "tap 10,20");
  // One entry exists by now, so since(mark) begins with the click.
  const std::size_t mark = timeline.endIndex();
  timeline.clicked("Canvas/Menu/Play");
  timeline.textSet("Canvas/Title", "Hello");
  timeline.soundStarted("Audio/Music", "Menu", 0.8f);
  ASSERT_EQ(timeline.since(mark).size(), 3u);
  EXPECT_EQ(timeline.since(mark)[0].text, "Canvas/Menu/Play");
  EXPECT_EQ(timeline.last(1)[0].text, "Audio/Music play Menu volume=0.80");
  // Asking for more than there is returns what exists: tap, click, text and sound, without the
  // ignored ping. A start past the end gives an empty list.
  EXPECT_EQ(timeline.last(99).size(), 4u);
  EXPECT_TRUE(timeline.since(mark + 10).empty());
  EXPECT_FALSE(timeline.contains("ping", ""));
  EXPECT_EQ(timeline.print("click"), "   0.00s  click      Canvas/Menu/Play\n");
}

TEST(Timeline, AnotherThreadsRecordArrivesInTheNextTick) {
  World world;
  Timeline& timeline = world.addSystem<Timeline>();
  // Joined before the check, so record() has already returned and the entry is absent because it
  // waits for the next tick, not because the thread is late.
  std::thread([&] { timeline.record("analytics", "from a worker"); }).join();
  EXPECT_FALSE(timeline.contains("analytics", "from a worker"));
  world.step();
  EXPECT_TRUE(timeline.contains("analytics", "from a worker"));
}

TEST(Timeline, StopsListeningWhenDetached) {
  World world;
  Timeline& timeline = world.addSystem<Timeline>();
  timeline.detach();
  world.system<PrefsService>().store().setInt("Coins", 1);
  world.setTimeScale(0.0f);
  world.system<Device>().vibrate();
  log::info("after detach");
  EXPECT_TRUE(timeline.entries().empty());
}

}  // namespace

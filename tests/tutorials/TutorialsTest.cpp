// Tutorial overlays and the demo, built from scene content in a catalogue scene.

#include "support/ContentScene.h"
#include "support/GameScenes.h"

#include "tutorials/Demo.h"
#include "tutorials/DemoController.h"

#include "platform/prefs/PrefsService.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using namespace game_test;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kScene = "08_GamePlay";

// One scene of the catalogue that holds `content` every time it loads.
struct Stage {
  // Declared before the world, and so destroyed after it, because the world's prefs service holds
  // a pointer to it.
  MemoryPrefs store;
  World world;
  SceneBuilders builders;
  std::string content;
  explicit Stage(std::string text) : content(std::move(text)) {
    world.system<platform::PrefsService>().setStore(&store);
    builders[kScene] = [this](World& w) { buildScene(w, content); };
    world.setSceneSource(catalogueScenes(builders));
  }
  // Also serves as a restart: the scene is built afresh from the same content while the store
  // keeps what earlier runs wrote.
  void start() {
    log::clear();
    world.loadSceneNow(kScene);
    world.step();
  }
  // The path must name an object in the scene; the result of find is not checked.
  bool active(const char* path) { return world.find(path)->activeSelf(); }
};

// Both overlays are inactive in the content, so seeing one active means its component showed it.
constexpr const char* kOverlays = R"({"objects": [
    {"name": "Hints", "components": [{"type": "CarTutorial", "Tutorial": "#car"},
                                     {"type": "RobotTutorial", "Tutorial": "#robot"}]},
    {"id": "car", "name": "Car", "active": false},
    {"id": "robot", "name": "Robot", "active": false}]})";

// Leaving after 5 s stores nothing, and the restarted scene counts its ten seconds from zero. Only
// the full run hides the overlays and writes 1, after which they stay hidden. The robot's key is
// RoboTutorial, which differs from its component's type name.
TEST(TutorialOverlay, ShowsTenSecondsOnTheFirstStartsUntilSeenThroughOnce) {
  Stage r(kOverlays);
  r.start();
  EXPECT_TRUE(r.active("Car"));
  EXPECT_TRUE(r.active("Robot"));
  r.world.run(5.0);
  r.start();  // left within the ten seconds: shown again
  EXPECT_TRUE(r.active("Car"));
  EXPECT_EQ(r.store.getInt("CarTutorial"), 0);
  r.world.run(10.0);
  EXPECT_FALSE(r.active("Car"));
  EXPECT_FALSE(r.active("Robot"));
  EXPECT_EQ(r.store.getInt("CarTutorial"), 1);
  EXPECT_EQ(r.store.getInt("RoboTutorial"), 1);
  r.start();
  EXPECT_FALSE(r.active("Car"));
  r.world.run(11.0);
  EXPECT_FALSE(r.active("Car"));
}

// Here the content has the overlay active, so a component that hid it for an unknown key would be
// caught. The stored 2 must also survive.
TEST(TutorialOverlay, AKeyOtherThanZeroOrOneLeavesTheOverlayAsTheContentHasIt) {
  Stage r(R"({"objects": [{"name": "Hints", "components": [{"type": "CarTutorial", "Tutorial": "#car"}]},
                        {"id": "car", "name": "Car"}]})");
  r.store.setInt("CarTutorial", 2);
  r.start();
  r.world.run(11.0);
  EXPECT_TRUE(r.active("Car"));
  EXPECT_EQ(r.store.getInt("CarTutorial"), 2);
}

// For two steps the list becomes "#s0","#s1" and the panels are two objects. Each panel brings its
// own leading comma, so zero steps still give valid JSON. Doubled braces are literal ones for fmt.
std::string demoSteps(int steps, int first = 0) {
  std::string list, panels;
  for (int i = 0; i < steps; ++i) {
    list += fmt::format("{}\"#s{}\"", i ? "," : "", i);
    panels += fmt::format(R"(,{{"id": "s{}", "name": "Step{}", "active": false}})", i, i);
  }
  return fmt::format(R"({{"objects": [
      {{"name": "Steps", "components": [{{"type": "Demo", "DemoObj": "#frame", "DemoList": [{}], "DemoNum": {}}}]}},
      {{"id": "frame", "name": "Frame", "active": false}}{}]}})",
                     list, first, panels);
}

TEST(DemoSteps, ShowOneAfterAnotherAndTheCallAfterTheLastEndsTheDemo) {
  Stage r(demoSteps(2));
  r.start();
  game::Demo& demo = *r.world.find("Steps")->getComponent<game::Demo>();
  EXPECT_TRUE(r.active("Frame"));
  EXPECT_FALSE(r.active("Step0"));
  // The first step appears by itself after a second; from then on each OnDemo call moves one step
  // further.
  r.world.run(1.0);
  EXPECT_TRUE(r.active("Step0"));
  demo.OnDemo();
  EXPECT_FALSE(r.active("Step0"));
  EXPECT_TRUE(r.active("Step1"));
  // The key must not exist while the last step is still showing; only the call after it marks the
  // demo as played.
  EXPECT_FALSE(r.store.hasKey("Demo"));
  demo.OnDemo();
  EXPECT_FALSE(r.active("Frame"));
  EXPECT_EQ(r.store.getInt("Demo"), 1);

  r.start();
  r.world.run(2.0);
  EXPECT_FALSE(r.active("Frame")) << "played once, the demo is skipped";
}

TEST(DemoSteps, AnEmptyListEndsAtTheFirstCall) {
  Stage r(demoSteps(0));
  r.start();
  // The test makes no OnDemo call here: the component's own first call, due after one second,
  // finds nothing to show and ends the demo. The extra frame makes sure that moment has passed.
  r.world.run(1.0 + kFrame);
  EXPECT_FALSE(r.active("Frame"));
  EXPECT_EQ(r.store.getInt("Demo"), 1);
}

TEST(DemoSteps, AStepNumberOutsideTheListCountsAsPlayed) {
  // One number lies past the end of the two steps and one below zero, so both bounds are covered.
  for (int first : {5, -1}) {
    SCOPED_TRACE(first);
    Stage r(demoSteps(2, first));
    r.start();
    r.world.run(1.0 + kFrame);
    EXPECT_FALSE(r.active("Frame"));
    EXPECT_EQ(r.store.getInt("Demo"), 1);
    EXPECT_EQ(log::count(fmt::format("Demo step {} is outside the 2 demo steps; the demo counts as played", first)),
              1u);
    // A further call after the demo has ended must not log the message again.
    r.world.find("Steps")->getComponent<game::Demo>()->OnDemo();
    EXPECT_EQ(log::count(fmt::format("Demo step {} is outside the 2 demo steps; the demo counts as played", first)),
              1u);
  }
}

constexpr const char* kDemoRun = R"({"objects": [
    {"name": "Run", "components": [{"type": "DemoController", "Hud": "#hud", "TapBtn": "#tap",
                                    "DemoConmpletePop": "#done"}]},
    {"id": "hud", "name": "Hud", "active": false},
    {"id": "tap", "name": "Tap", "active": false},
    {"id": "done", "name": "Done", "active": false}]})";

TEST(DemoRun, EndsInThePopupWithTheGameStoppedUntilNextOrRetry) {
  Stage r(kDemoRun);
  r.start();
  EXPECT_TRUE(r.active("Hud"));
  // Start has already run one frame, so this stops just short of the three seconds after which the
  // button appears; the next two frames carry the clock past them.
  r.world.run(3.0 - 2 * kFrame);
  EXPECT_FALSE(r.active("Tap"));
  r.world.run(2 * kFrame);
  EXPECT_TRUE(r.active("Tap"));

  game::DemoController::instance->HereYouGoCall();
  r.world.run(1.0 + kFrame);
  EXPECT_FALSE(r.active("Hud"));
  EXPECT_TRUE(r.active("Done"));
  EXPECT_EQ(r.world.timeScale(), 0.0f);
  // World frames go on while game time stands still, so a timer that restarted the game by itself
  // would show up here.
  r.world.run(30.0);
  EXPECT_EQ(r.world.timeScale(), 0.0f) << "only the popup's buttons restart time";

  // The instance is fetched again for each call, because Retry loads the scene anew and a kept
  // pointer would refer to the old controller.
  game::DemoController::instance->RetryBtn();
  EXPECT_EQ(r.world.timeScale(), 1.0f);
  r.world.runFrames(2);
  EXPECT_EQ(r.store.getInt("Demo"), 0);
  EXPECT_TRUE(r.active("Hud")) << "played again from the start";
  EXPECT_FALSE(r.active("Done"));

  // Goes straight to the popup, without the tap and the one-second wait of the first round.
  game::DemoController::instance->DemoComplete();
  game::DemoController::instance->NextBtn();
  r.world.runFrames(2);
  EXPECT_EQ(r.world.activeSceneName(), kScene);
  EXPECT_EQ(r.store.getInt("Demo"), 1);
  EXPECT_EQ(r.world.timeScale(), 1.0f);
  EXPECT_FALSE(r.active("Hud")) << "the demo is done: the real game";
}

}  // namespace

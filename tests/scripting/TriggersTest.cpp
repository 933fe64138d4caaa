// The components that end a task or the level, placed from scene content into a running
// gameplay scene.

#include "LevelUnderWay.h"

#include "monetisation/EquestrainLife.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scripting_test;

// Both passes run the same clock: 0.9 s stops short of the 1.0 s delay, a further 0.2 s crosses it
// at about 1.1 s, and the last 5 s would expose a second advance. With IsOnce true the number
// stays at 1 throughout.
TEST(AutoTaskUpdate, AdvancesTheTaskOnceAfterTheDelayUnlessAlreadyDone) {
  for (bool done : {false, true}) {
    SCOPED_TRACE(done ? "already done" : "not done");
    LevelUnderWay s;
    ASSERT_EQ(s.task(), 1);
    // The scene text is cut in two so that the flag can be spliced in as a bare JSON literal,
    // without quotes.
    ASSERT_TRUE(buildScene(s.l.world, std::string(R"({"objects": [
        {"name": "Auto", "components": [{"type": "AutoTaskUpdate", "Delay": 1.0, "IsOnce": )") +
                                          (done ? "true" : "false") + "}]}]}"));
    s.l.world.run(0.9);
    EXPECT_EQ(s.task(), 1);
    s.l.world.run(0.2);
    EXPECT_EQ(s.task(), done ? 1 : 2);
    s.l.world.run(5.0);
    EXPECT_EQ(s.task(), done ? 1 : 2);
  }
}

// StoryMode decides which tag the zone answers to: true takes Player, false takes Finish. The four
// cases cross both settings with both tags, so each zone is also shown ignoring the other's tag.
TEST(TaskOnTrigger, TheStoryZoneWaitsForTheHorseAndTheFreeRideZoneForTheFinishMarker) {
  struct Case {
    bool storyMode;
    const char* tag;
    bool reacts;
  };
  for (Case c : {Case{true, "Player", true}, Case{true, "Finish", false}, Case{false, "Finish", true},
                 Case{false, "Player", false}}) {
    SCOPED_TRACE(std::string(c.storyMode ? "story zone, " : "free-ride zone, ") + c.tag);
    LevelUnderWay s;
    // The rider starts 50 units from a box that reaches one unit from its centre, so nothing
    // overlaps until the test moves it. Confetti starts inactive, which makes its active flag
    // proof that the zone fired.
    ASSERT_TRUE(buildScene(s.l.world, std::string(R"({"objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                        {"type": "TaskOnTrigger", "StoryMode": )") +
                                          (c.storyMode ? "true" : "false") + R"(, "Confettis": "#confetti"}]},
        {"id": "confetti", "name": "Confetti", "active": false},
        {"name": "Rider", "tag": ")" + c.tag + R"(", "position": [-50, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody", "isKinematic": true}]}]})"));
    GameObject* rider = s.l.world.find("Rider");
    // Some frames pass with the rider outside, so that the move to the origin is a real entry.
    s.l.world.run(0.1);
    for (int pass = 0; pass < 2; ++pass) {  // in, out and in again: one task at most
      rider->transform().setPosition({0, 0, 0});
      s.l.world.run(0.1);
      rider->transform().setPosition({-50, 0, 0});
      s.l.world.run(0.1);
    }
    s.l.world.run(3.0);
    // Two entries may move the number from 1 to 2 and no further.
    EXPECT_EQ(s.task(), c.reacts ? 2 : 1);
    EXPECT_EQ(s.l.world.find("Confetti")->activeSelf(), c.reacts);
  }
}

// LastTask spends 3 s inactive, longer than its 2 s delay, and the level goes on. The delay
// therefore counts from activation: 1.9 s later the level still runs, and at about 2.1 s it is
// complete.
TEST(AutoLevelComplete, CompletesTheLevelAfterTheDelayOnceItsTaskIsOn) {
  LevelUnderWay s;
  ASSERT_TRUE(buildScene(s.l.world, R"({"objects": [
      {"name": "LastTask", "active": false, "components": [{"type": "AutoLevelComplete", "Delay": 2.0}]}]})"));
  s.l.world.run(3.0);
  EXPECT_EQ(s.l.gm->gameStatus, game::GameStatus::GamePlaying);
  s.l.world.find("LastTask")->setActive(true);
  s.l.world.run(1.9);
  EXPECT_EQ(s.l.gm->gameStatus, game::GameStatus::GamePlaying);
  s.l.world.run(0.2);
  EXPECT_EQ(s.l.gm->gameStatus, game::GameStatus::LevelComplete);
}

// A bare World replaces LevelUnderWay here, so neither component finds its partner. Running 2 s
// with 0.5 s delays leaves room for a repeated warning, which the exact count of one rules out.
TEST(Triggers, WithoutTheSequencerOrTheManagerTheyWarnAndDoNothingElse) {
  World world;
  log::clear();
  ASSERT_TRUE(buildScene(world, R"({"objects": [
      {"name": "Auto", "components": [{"type": "AutoTaskUpdate", "Delay": 0.5}]},
      {"name": "End", "components": [{"type": "AutoLevelComplete", "Delay": 0.5}]}]})"));
  world.run(2.0);
  EXPECT_EQ(log::count("AutoTaskUpdate: no task sequencer in the scene"), 1u);
  EXPECT_EQ(log::count("AutoLevelComplete: no gameplay manager in the scene"), 1u);
}

// The penalty zones of the equestrian courses: a TriggerEvent bound to the lives.
TEST(TriggerEvent, RunsItsCallsForItsTagOnlyAndOnceWhenAsked) {
  struct Case {
    const char* riderTag;
    bool once;
    int livesTaken;  // after riding in, out and in again
  };
  for (Case c : {Case{"Player", true, 1}, Case{"Player", false, 2}, Case{"Finish", true, 0}}) {
    SCOPED_TRACE(std::string(c.riderTag) + (c.once ? ", once" : ", every time"));
    LevelUnderWay s;
    // The zone is given no tag of its own, so the cases show which tag it answers to by default.
    // Lives and Flash are reached by their ids.
    ASSERT_TRUE(buildScene(s.l.world, std::string(R"({"objects": [
        {"id": "lives", "name": "Lives", "components": [{"type": "EquestrainLife", "TotalLives": 3}]},
        {"id": "flash", "name": "Flash", "active": false},
        {"name": "Pole", "components": [
          {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.2, "height": 1.6},
          {"type": "TriggerEvent", "Once": )") + (c.once ? "true" : "false") + R"(, "ShowOnEnter": "#flash",
           "onEnter": [{"target": "#lives", "type": "EquestrainLife", "op": "lifeUpdate"}]}]},
        {"name": "Rider", "tag": ")" + c.riderTag + R"(", "position": [-50, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "isKinematic": true}]}]})"));
    GameObject* rider = s.l.world.find("Rider");
    s.l.world.run(0.1);
    for (int pass = 0; pass < 2; ++pass) {
      rider->transform().setPosition({0, 0, 0});
      s.l.world.run(0.1);
      rider->transform().setPosition({-50, 0, 0});
      s.l.world.run(0.1);
    }
    auto* lives = s.l.world.find("Lives")->getComponent<game::EquestrainLife>();
    ASSERT_NE(lives, nullptr);
    // Entering twice with Once off leaves 3 - 2 = 1 life, so even the costliest case has a life
    // left and the level must still be running.
    EXPECT_EQ(lives->RemainingLives, 3 - c.livesTaken);
    EXPECT_EQ(s.l.world.find("Flash")->activeSelf(), c.livesTaken > 0);
    EXPECT_EQ(s.l.gm->gameStatus, game::GameStatus::GamePlaying);
  }
}

}  // namespace

// The activators designers put on task objects, built from scene content as a level
// holds them.

#include "support/ContentScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using game_test::buildScene;

// The name must belong to an object in the scene, because the result of find() is used unchecked.
// Inactive objects are found too, which the tests rely on to reach a task that is off.
bool active(World& world, const char* name) { return world.find(name)->activeSelf(); }

TEST(Activators, EachSetsItsTargetsAfterTheDelayEveryTimeItsObjectIsSwitchedOn) {
  struct Case {
    const char* type;
    const char* fields;  // the target list (and the status) of the component
    bool targetsBefore;
  };
  // "#gone" stands between the two live targets, so a component that stopped at a destroyed entry
  // would leave B unchanged and fail the check.
  const Case cases[] = {
      {"AutoActive", R"("activeStatus": "Active", "TargetObj": ["#a", "#gone", "#b"])", false},
      {"AutoActive", R"("activeStatus": "DeActive", "TargetObj": ["#a", "#gone", "#b"])", true},
      {"SetActiveStatusMultiObj", R"("activeStatus": "Active", "Obj": ["#a", "#gone", "#b"])", false},
      {"SetActiveStatusMultiObj", R"("activeStatus": "DeActive", "Obj": ["#a", "#gone", "#b"])", true},
      {"AutoDeActiveObjects", R"("ObjectsToActive": ["#a", "#gone", "#b"])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.fields);
    World world;
    // The targets start in the state opposite to the one requested, so a component that does
    // nothing cannot pass.
    const std::string on = c.targetsBefore ? "true" : "false";
    ASSERT_TRUE(buildScene(world, std::string(R"({"objects": [
        {"name": "Task", "active": false, "components": [{"type": ")") +
                                      c.type + R"(", "Delay": 1.5, )" + c.fields + R"(}]},
        {"id": "a", "name": "A", "active": )" + on + R"(},
        {"id": "b", "name": "B", "active": )" + on + R"(},
        {"id": "gone", "name": "Gone", "active": )" + on + R"(}]})"));
    // Longer than the 1.5 s delay: a wait counted from the load instead of from activation would
    // show up here.
    world.run(2.0);
    EXPECT_EQ(active(world, "A"), c.targetsBefore) << "nothing happens while the task is off";

    GameObject* task = world.find("Task");
    task->setActive(true);
    world.destroy(world.find("Gone"));  // a target gone before the delay is skipped
    // 1.4 s is just short of the 1.5 s delay, and the next 0.2 s bring the total to 1.6 s, just
    // past it.
    world.run(1.4);
    EXPECT_EQ(active(world, "A"), c.targetsBefore);
    world.run(0.2);
    EXPECT_EQ(active(world, "A"), !c.targetsBefore);
    EXPECT_EQ(active(world, "B"), !c.targetsBefore);

    task->setActive(false);
    // Puts the target back before the second activation; otherwise the result of the first would
    // satisfy the check.
    world.find("A")->setActive(c.targetsBefore);
    task->setActive(true);
    world.run(1.6);
    EXPECT_EQ(active(world, "A"), !c.targetsBefore) << "switched on again, it acts again";
  }
}

// This type has no target list: it acts on the object that holds it, so the task turns itself off
// after 1 s.
TEST(Activators, SetActiveStatusSwitchesItsOwnObjectOff) {
  World world;
  ASSERT_TRUE(buildScene(world, R"({"objects": [
      {"name": "Task", "active": false,
       "components": [{"type": "SetActiveStatus", "activeStatus": "DeActive", "Delay": 1.0}]}]})"));
  world.find("Task")->setActive(true);
  world.run(0.9);
  EXPECT_TRUE(active(world, "Task"));
  world.run(0.2);
  EXPECT_FALSE(active(world, "Task"));
}

TEST(Activators, AutoSkinnedMeshSwitchesTheRenderersAfterTheDelay) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "Active" : "DeActive");
    World world;
    // The renderer starts opposite to the requested state, and the null entry in the target list
    // has to be passed over without effect on the other one.
    ASSERT_TRUE(buildScene(world, std::string(R"({"objects": [
        {"id": "coat", "name": "Coat", "components": [{"type": "SkinnedMeshRenderer", "enabled": )") +
                                      (on ? "false" : "true") + R"(}]},
        {"name": "Task", "components": [{"type": "AutoSkinnedMesh", "activeStatus": ")" +
                                      (on ? "Active" : "DeActive") +
                                      R"(", "Delay": 1.0, "TargetObj": ["#coat", null]}]}]})"));
    auto* coat = world.find("Coat")->getComponent<SkinnedMeshRenderer>();
    world.run(0.9);
    EXPECT_EQ(coat->enabled(), !on);
    world.run(0.2);
    EXPECT_EQ(coat->enabled(), on);
  }
}

// One timeline covers several components: Destroy removes its object at about 2 s, AutoDestroy by
// 3.1 s, and Invoke plays the sound at about 5 s and again 15 s later. The run lengths add up, so
// changing one shifts every later check.
TEST(Activators, SelfTimedOnesActAtTheirFixedTimesFromTheirStart) {
  World world;
  ASSERT_TRUE(buildScene(world, R"({
      "assets": {"clips": [{"name": "horn", "length": 1.0}]},
      "objects": [
        {"name": "Slow", "components": [{"type": "AutoTimeScale", "TimeScale": 0.5}]},
        {"name": "Smoke", "components": [{"type": "AutoDestroy"}]},
        {"name": "Sparks", "components": [{"type": "Destroy"}]},
        {"name": "Horn", "components": [{"type": "Invoke"},
                                        {"type": "AudioSource", "clip": "horn", "playOnAwake": false}]}]})"));
  world.step();
  EXPECT_EQ(world.timeScale(), 0.5f);
  // Back to normal speed, since the waits below follow scaled time: at 0.5 a run of 1.9 s would
  // count as only 0.95 s.
  world.setTimeScale(1.0f);
  auto* horn = world.find("Horn")->getComponent<AudioSource>();
  world.run(1.9);
  EXPECT_NE(world.find("Sparks"), nullptr);
  world.run(0.2);  // 2.1 s
  EXPECT_EQ(world.find("Sparks"), nullptr);
  EXPECT_NE(world.find("Smoke"), nullptr);
  world.run(1.0);  // 3.1 s
  EXPECT_EQ(world.find("Smoke"), nullptr);
  world.run(1.8);  // 4.9 s
  // With playOnAwake off, the source is silent until Invoke starts it.
  EXPECT_FALSE(horn->isPlaying());
  world.run(0.2);  // 5.1 s: the first call, then one every 15 s
  EXPECT_TRUE(horn->isPlaying());
  world.run(14.8);  // 19.9 s
  // The clip lasts 1 s, so the sound begun at about 5 s is long over; hearing it at 20.1 s proves
  // a second call.
  EXPECT_FALSE(horn->isPlaying());
  world.run(0.2);
  EXPECT_TRUE(horn->isPlaying());
}

}  // namespace

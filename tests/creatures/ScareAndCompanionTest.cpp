// The scare creature, the companion and the look components.

#include "Wilds.h"

#include "creatures/AILook.h"
#include "creatures/AILookUpdated.h"
#include "creatures/FollowMe.h"
#include "creatures/StagAI.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

using namespace creatures_test;

// The creature waits at the origin; the camera hangs 15 m up over a spot 20 m away.
const char* const kStag = R"({"name": "Cam", "tag": "MainCamera", "position": [20, 15, 0], "components": [{"type": "Camera"}]},
  {"name": "Stag", "components": [
    {"type": "NavMeshAgent", "speed": 4, "acceleration": 50},
    {"type": "SphereCollider", "isTrigger": true, "radius": 3},
    {"type": "AudioSource", "playOnAwake": false, "clip": "Defeat"},
    {"type": "StagAI", "Agent": "#stag", "AnimObj": "Stag/Body", "ScaryScrem": "Stag"}],
   "children": [{"name": "Body", "components": [{"type": "Animator", "states": [
     {"name": "Scary Idle", "loop": true}, {"name": "Scaary Walk", "loop": true}]}]}],
   "id": "stag"})";

// Follows one scare from start to end: the rider enters the trigger, the scream, the vibration and
// the walk begin together, and the body is switched off on arrival.
TEST(StagAI, TheRiderSetsItScreamingAndWalkingToTheGroundUnderTheCameraWhereItVanishes) {
  Wilds w(kStag);
  auto* body = w.get<Animator>("Stag/Body");
  EXPECT_EQ(body->currentStateName(), "Scary Idle");
  w.rideTo({0, 0, 0});
  auto* stag = w.get<game::StagAI>("Stag");
  EXPECT_TRUE(stag->HasTarget);
  EXPECT_TRUE(w.get<AudioSource>("Stag")->isPlaying());
  EXPECT_EQ(w.l.world.system<Device>().vibrationCount(), 1);
  // The state names are matched as text, so the spelling here and in kStag must stay the same.
  EXPECT_EQ(body->currentStateName(), "Scaary Walk");
  // The camera is in the air, off the mesh: the walk goes to the ground below it.
  w.run(1.0);
  // The walk is 20 m at speed 4, about 5 s. After 1 s the creature must still be visible, and the
  // 10 s limit below leaves room for the whole way.
  EXPECT_TRUE(body->gameObject().activeSelf());
  ASSERT_TRUE(w.l.runUntil([&] { return !body->gameObject().activeSelf(); }, 10.0));
  // Only the "Body" child is switched off, so the position of the parent can still be read. Height
  // is left out because the camera hangs 15 m up and the creature arrives beneath it.
  const Vec3 at = w.find("Stag")->transform().position();
  EXPECT_LT(glm::length(Vec3(at.x - 20.0f, 0.0f, at.z)), 0.5f);
}

TEST(StagAI, WithoutAPathToTheCameraItStaysInSightAndSaysSoOnce) {
  Wilds w(kStag);
  // The mesh is emptied before the rider arrives, so the very first attempt to walk finds no path.
  w.l.world.system<NavSystem>().mesh().clear();
  w.rideTo({0, 0, 0});
  // The rider has to leave, and the run has to register it, before a second entry can happen.
  w.horse->transform().setPosition({-30, 0, -30});
  w.run(0.5);
  w.rideTo({0, 0, 0});  // a second entry walks again
  w.run(3.0);
  // The body may vanish only on arrival; an agent without a path must not be taken for one that
  // has reached its goal.
  EXPECT_TRUE(w.find("Stag/Body")->activeSelf());
  // Each of the two entries vibrates the device, while the missing path is reported only for the
  // first.
  EXPECT_EQ(w.l.world.system<Device>().vibrationCount(), 2);
  EXPECT_EQ(logLinesWith("no path to the ground under the camera"), 1u);
}

// StorMode chooses whom the dog follows: the horse when true, the object tagged "Animal" when
// false, which is the horse's "Body" child. Both are at the same place here, so the run itself is
// checked alike.
TEST(FollowMe, TheCompanionRunsAfterItsLeaderAndIdlesWhenClose) {
  for (bool story : {true, false}) {
    SCOPED_TRACE(story ? "story: follows the horse" : "follows the animal");
    Wilds w(fmt::format(R"({{"name": "Dog", "position": [10, 0, 10], "components": [
        {{"type": "NavMeshAgent", "speed": 6, "acceleration": 50, "stoppingDistance": 2}},
        {{"type": "Animator", "states": [{{"name": "Idle", "loop": true}}, {{"name": "Run", "loop": true}}]}},
        {{"type": "FollowMe", "StorMode": {}}}]}})",
                        story));
    auto* dog = w.get<game::FollowMe>("Dog");
    EXPECT_EQ(dog->target.get(), w.find(story ? "Horse" : "Horse/Body"));
    w.run(0.5);
    EXPECT_EQ(w.get<Animator>("Dog")->currentStateName(), "Run");
    EXPECT_FALSE(w.get<NavMeshAgent>("Dog")->isStopped);
    // The way from (10, 10) to (-30, -30) is about 57 m, a little under 10 s at speed 6, so 15 s
    // is enough.
    ASSERT_TRUE(w.l.runUntil([&] { return w.get<Animator>("Dog")->currentStateName() == "Idle"; }, 15.0));
    EXPECT_TRUE(w.get<NavMeshAgent>("Dog")->isStopped);
    // The agent stops 2 m short of its leader; the other half metre is tolerance.
    EXPECT_LT(glm::length(w.find("Dog")->transform().position() - Vec3(-30, 0, -30)), 2.5f);
  }
}

// The dog starts inactive so that the tag can be taken off the horse's body before the dog looks
// for something to follow.
TEST(FollowMe, WithNothingToFollowItSaysSoOnceAndStays) {
  Wilds w(R"({"name": "Dog", "active": false, "position": [10, 0, 10], "components": [
      {"type": "NavMeshAgent"}, {"type": "FollowMe", "StorMode": false}]})");
  w.find("Horse/Body")->setTag("Untagged");
  w.find("Dog")->setActive(true);
  w.run(0.2);
  // The position is read after 0.2 s, once the agent has settled, so that only later movement
  // would make the comparison fail.
  const Vec3 standing = w.find("Dog")->transform().position();
  w.run(1.0);
  EXPECT_EQ(w.find("Dog")->transform().position(), standing);
  EXPECT_EQ(logLinesWith("FollowMe on \"Dog\": no object tagged \"Animal\""), 1u);
}

const char* const kTagged = R"({"name": "Face", "tag": "Face", "position": [0, 1, 2]},
  {"name": "Enemy", "tag": "Enemy", "position": [0, 1, 500]})";

// "Enemy" comes last in the list and wins although "Face" is far nearer. AILookUpdated also
// applies Distance: the enemy is 500 m away, so it is picked with 1000 but not with 100, where the
// choice falls back to "Face".
TEST(AILook, TheLastTagThatAnyObjectCarriesPicksTheTarget) {
  struct Case {
    const char* component;
    const char* picked;
  };
  for (Case c : {Case{R"({"type": "AILook", "TargetTag": ["Face", "Enemy"]})", "Enemy"},
                 Case{R"({"type": "AILookUpdated", "TargetTag": ["Face", "Enemy"], "Distance": 1000})", "Enemy"},
                 Case{R"({"type": "AILookUpdated", "TargetTag": ["Face", "Enemy"], "Distance": 100})", "Face"}}) {
    SCOPED_TRACE(c.component);
    Wilds w(std::string(kTagged) + R"(, {"name": "Head", "position": [0, 1, 0], "components": [)" + c.component +
            "]}");
    w.run(0.1);
    GameObject* target = nullptr;
    // The head carries only one of the two components, so one of these lookups gives null and
    // leaves the target untouched.
    if (auto* look = w.get<game::AILook>("Head")) target = look->target.get();
    if (auto* look = w.get<game::AILookUpdated>("Head")) target = look->target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name(), c.picked);
  }
}

TEST(AILook, TheHeadTurnsToItsTargetAndSearchesAgainWhenItIsGone) {
  Wilds w(R"({"name": "Face", "tag": "Face", "position": [10, 1, 0]},
    {"name": "Head", "position": [0, 1, 0], "components": [{"type": "AILook"}]})");
  auto* look = w.get<game::AILook>("Head");
  w.run(0.1);
  ASSERT_EQ(look->target.get(), w.find("Face"));
  EXPECT_GT(look->timeAIattack, 0.0f);
  w.run(2.0);
  // The target lies straight along x from the head, so a finished turn brings the x part of the
  // forward vector close to 1.
  const Vec3 facing = w.find("Head")->transform().forward();
  EXPECT_GT(facing.x, 0.99f);
  w.l.world.destroy(w.find("Face"));
  w.run(0.1);
  // The reference must read as null once the object is destroyed, which is what sends the
  // component back to searching.
  EXPECT_EQ(look->target.get(), nullptr);
  w.run(0.5);  // nothing to find: it keeps searching, and keeps its heading
  EXPECT_GT(w.find("Head")->transform().forward().x, 0.99f);
}

// The range is moved by whole turns to lie nearest the angle before clamping. For 370 and 200 the
// nearest turn is 360, so the range is 320 to 400: 370 stays and 200 becomes 320. For 90 and -100
// it is 0, which gives 40 and -40.
TEST(AILook, ClampAngleShiftsTheRangeByTheTurnNearestTheAngle) {
  struct Case {
    float angle, min, max, expected;
  };
  for (Case c : {Case{370, -40, 40, 370}, Case{200, -40, 40, 320}, Case{-30, -40, 40, -30}, Case{90, -40, 40, 40},
                 Case{-100, -40, 40, -40}})
    EXPECT_FLOAT_EQ(game::AILook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

}  // namespace

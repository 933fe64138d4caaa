// The ground wander: think-timer and contact targets, think times, its own gravity, and
// the three motion states.

#include "CreatureStage.h"

#include "creatures/Enemy.h"

#include "platform/anim/Animation.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <vector>

namespace {

using namespace creatures_test;
using game::Enemy;

// The same frame length twice: the float goes to the world's step, the double is for comparing
// times without a rounding error of its own.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameSeconds = 1.0 / 60.0;

// A wander with no collider and no floor. It cannot touch anything, so its target changes through
// the think timer alone.
std::string walker(std::string_view fields, Vec3 at = {7, 0, -3}) {
  return fmt::format(R"({{"name": "Walker", "position": [{}, {}, {}], "components": [{{"type": "Enemy"{}{}}}]}})", at.x,
                     at.y, at.z, fields.empty() ? "" : ", ", fields);
}

TEST(Enemy, ThinkTimerTargetsLieInTheRectangleAroundTheStart) {
  struct Case {
    const char* fields;
    float loX, hiX, loZ, hiZ;  // around the start (7, -3)
  };
  // The bounds are offsets from the start. The first case leaves them at their defaults and gets a
  // single point, 7 + 200 = 207 and -3 + 200 = 197. The second gets 7 - 20 = -13 to 7 + 20 = 27 in
  // x, and -3 - 20 = -23 to -3 + 20 = 17 in z.
  for (const Case& c : {Case{"\"AiDelayMin\": 0, \"AiDelayMax\": 0", 207, 207, 197, 197},
                        Case{"\"AiDelayMin\": 0, \"AiDelayMax\": 0, \"minPositionX\": -20, \"maxPostionX\": 20, "
                             "\"minPositionZ\": -20, \"maxPositionZ\": 20",
                             -13, 27, -23, 17}}) {
    SCOPED_TRACE(c.fields);
    Stage s;
    ASSERT_TRUE(s.build(walker(c.fields)));
    Enemy& e = s.get<Enemy>("Walker");
    // Each low starts very high and each high very low, so that the first frame replaces them.
    float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    // With both delays at 0 the targets are drawn in quick succession, enough in 600 frames to
    // come within 1 of every edge.
    for (int frame = 0; frame < 600; ++frame) {
      s.world.step(kFrame);
      lowX = std::min(lowX, e.targetX);
      highX = std::max(highX, e.targetX);
      lowZ = std::min(lowZ, e.targetZ);
      highZ = std::max(highZ, e.targetZ);
      // The two copies of the target agree as long as nothing is touched; a contact changes just
      // one of them.
      ASSERT_EQ(e.targetPosition.x, e.targetX);
      ASSERT_EQ(e.targetPosition.z, e.targetZ);
    }
    EXPECT_GE(lowX, c.loX);
    EXPECT_LE(highX, c.hiX);
    EXPECT_GE(lowZ, c.loZ);
    EXPECT_LE(highZ, c.hiZ);
    // Spread over the whole range, not stuck at a corner.
    EXPECT_NEAR(lowX, c.loX, 1.0f);
    EXPECT_NEAR(highX, c.hiX, 1.0f);
    EXPECT_NEAR(lowZ, c.loZ, 1.0f);
    EXPECT_NEAR(highZ, c.hiZ, 1.0f);
  }
}

TEST(Enemy, DecisionsComeBetweenTheThinkTimeBounds) {
  Stage s;
  ASSERT_TRUE(s.build(walker(R"("minPositionX": -20, "maxPostionX": 20, "minPositionZ": -20, "maxPositionZ": 20)")));
  Enemy& e = s.get<Enemy>("Walker");
  std::vector<double> decisions;
  // No draw can equal this, so the first frame is recorded as a decision.
  float lastX = 1e9f;
  // 24000 frames are 400 s. The think times run from 1 to 10 s by default, so even long gaps leave
  // about 40 decisions, and gaps averaging 5.5 s give over 70.
  for (int frame = 0; frame < 60 * 400; ++frame) {
    s.world.step(kFrame);
    // A decision is recognised by its new x; two equal draws in a row would be read as one long
    // gap.
    if (e.targetX != lastX) decisions.push_back(s.world.time().time);
    lastX = e.targetX;
  }
  ASSERT_GT(decisions.size(), 40u);
  double shortest = 1e9, longest = 0;
  for (std::size_t i = 1; i < decisions.size(); ++i) {
    shortest = std::min(shortest, decisions[i] - decisions[i - 1]);
    longest = std::max(longest, decisions[i] - decisions[i - 1]);
  }
  EXPECT_GE(shortest, 1.0);
  EXPECT_LT(shortest, 1.5);
  // The timer is read once a frame, so a gap can run past the bound by a little: 2.5 frames are
  // about 0.042 s.
  EXPECT_LE(longest, 10.0 + 2.5 * kFrameSeconds);
  // With the upper check on the shortest gap, this shows that the times spread over the range and
  // do not cluster in its middle.
  EXPECT_GT(longest, 9.0);
}

TEST(Enemy, AContactSendsItToWorldCoordinatesWhateverItsStart) {
  Stage s;
  // Dropped onto the floor far from the origin: landing is a contact.
  ASSERT_TRUE(s.build(std::string(kFloor) + "," +
                      fmt::format(R"({{"name": "Wolf", "position": [80, 3, 60], "components": [
                          {{"type": "CharacterController", "radius": 0.4, "height": 1.0, "center": [0, 0.5, 0]}},
                          {{"type": "Enemy", "AiDelayMin": 5, "AiDelayMax": 5, "DistanceToGround": 1,
                           "minPositionX": -20, "maxPostionX": 20, "minPositionZ": -20, "maxPositionZ": 20}}]}})")));
  Enemy& e = s.get<Enemy>("Wolf");
  s.world.step(kFrame);
  EXPECT_NEAR(e.targetX, 80.0f, 20.0f);  // the first think, around the start
  // Targets around the start have an x of at least 80 - 20 = 60, those from a contact at most 24,
  // so 30 tells them apart. The think delay of 5 s keeps the timer from drawing a new target
  // during this second.
  for (int frame = 0; frame < 60 && e.targetPosition.x > 30.0f; ++frame) s.world.step(kFrame);
  // -20 + 2 = -18 is the lowest draw and 20 + 4 = 24 the highest, with no part of the start (80,
  // 60) in them.
  EXPECT_GE(e.targetPosition.x, -18.0f);
  EXPECT_LE(e.targetPosition.x, 24.0f);
  EXPECT_GE(e.targetPosition.z, -18.0f);
  EXPECT_LE(e.targetPosition.z, 24.0f);
  EXPECT_NEAR(e.targetX, 80.0f, 20.0f);  // the think timer's own coordinates stay
  EXPECT_GT(e.timethink, 4.0f);          // and the timer starts over

  // Over many contacts the draws cover [-20, 20] plus 2, 3 or 4.
  float low = 1e9f, high = -1e9f;
  // Calls the contact handler directly, so 2000 contacts give 4000 values without any falling or
  // landing.
  for (int i = 0; i < 2000; ++i) {
    e.onContactBegin(Contact{});
    for (float v : {e.targetPosition.x, e.targetPosition.z}) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
    ASSERT_GE(e.state, 0);
    ASSERT_LT(e.state, 3);
  }
  EXPECT_GE(low, -18.0f);
  EXPECT_LE(high, 24.0f);
  EXPECT_LT(low, -17.0f);
  EXPECT_GT(high, 23.0f);
}

TEST(Enemy, FallVelocityGrowsWhileAirborneAndStaysAfterLanding) {
  Stage s;
  ASSERT_TRUE(s.build(std::string(kFloor) + "," + R"(
      {"name": "Wolf", "position": [0, 60, 0], "components": [
        {"type": "CharacterController", "radius": 0.4, "height": 1.0, "center": [0, 0.5, 0]},
        {"type": "Enemy", "DistanceToGround": 1, "minPositionX": 0, "maxPostionX": 0, "minPositionZ": 0,
         "maxPositionZ": 0}]},
      {"name": "Bare", "position": [30, 0, 0], "components": [{"type": "Enemy"}]})"));
  Enemy& e = s.get<Enemy>("Wolf");
  // Half a second of falling from 60 up, too short to reach the floor.
  for (int frame = 0; frame < 30; ++frame) s.world.step(kFrame);
  EXPECT_FALSE(e.isGrounded);
  // Thirty frames bring -45, an average of 1.5 a frame.
  EXPECT_NEAR(e.fallvelocity, -45.0f, 1e-3f);
  GameObject& wolf = s.find("Wolf");
  // Put just above the floor by hand, so that the velocity at landing is the one just checked.
  wolf.transform().setPosition({0, 0.05f, 0});
  for (int frame = 0; frame < 60; ++frame) s.world.step(kFrame);
  EXPECT_TRUE(e.isGrounded);
  // Neither reset nor increased on the ground. A second at this velocity would carry the wolf 45
  // down, so its height below shows the floor holding it.
  EXPECT_NEAR(e.fallvelocity, -45.0f, 1e-3f);
  EXPECT_NEAR(wolf.transform().position().y, 0.0f, 0.1f);  // held up by the floor

  // Without a collider there is no ground to find.
  EXPECT_FALSE(s.get<Enemy>("Bare").GroundChecking());
}

TEST(Enemy, EachStateCrossFadesItsClipAndMovesAtItsSpeed) {
  struct Case {
    int state;
    const char* clip;
    float speed;  // the Speed the state leaves, 0: stands
  };
  for (const Case& c : {Case{Enemy::kWalk, "Walk", 2.0f}, Case{Enemy::kIdle, "Idle", 0.0f},
                        Case{Enemy::kRun, "Run", 6.0f}}) {
    SCOPED_TRACE(c.clip);
    Stage s;
    // There is no player in this scene, so the wolf's FollowPlayer has nothing to chase and leaves
    // the wander running.
    ASSERT_TRUE(s.build(std::string(kFloor) + "," +
                        wolf("wolf", {0, 0, 0}, R"("walkSpeed": 2, "RunSpeed": 6, "Slip": 100, "DistanceToGround": 1)")));
    s.world.run(0.2);  // past the contact of landing on the floor, which decides anew
    Enemy& e = s.get<Enemy>("wolf");
    e.state = c.state;
    // Keeps the timer from choosing another state or target during the 1.5 s that follow.
    e.timethink = 100.0f;
    // Straight ahead and out of reach: even the run covers just 6 x 1.5 = 9 of the 40.
    e.targetPosition = {0, 0, 40};
    // Time for the turn, the speed and the cross-fade to settle. The distance covered in the next
    // full second then equals the speed.
    s.world.run(0.5);
    const float z0 = s.find("wolf").transform().position().z;
    s.world.run(1.0);
    const float moved = s.find("wolf").transform().position().z - z0;
    EXPECT_NEAR(moved, c.speed, 0.2f);
    EXPECT_GT(s.get<Animation>("wolf").weight(c.clip), 0.99f);
    if (c.speed > 0.0f) {
      // Checked for the moving states only; standing is judged by the distance covered.
      EXPECT_EQ(e.Speed, c.speed);
    }
  }
}

TEST(Enemy, TurnsByPlainNumbersTheLongWayRoundPast360) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"name": "Walker", "rotation": [0, 350, 0], "components": [
      {"type": "Enemy", "timethink": 100, "state": 1, "targetPosition": [1.763, 0, 10]}]})"));
  s.world.step(kFrame);
  // Toward a yaw of 10 from 350: down through 180, not up through 0.
  const float yaw = s.find("Walker").transform().eulerAngles().y;
  // The difference is taken as 10 - 350 = -340 and a sixtieth of it is applied in this frame,
  // about -5.67, which gives 344.33. The short way round would have given about 350.33.
  EXPECT_NEAR(yaw, 350.0f - 340.0f * kFrame, 0.05f);
}

}  // namespace

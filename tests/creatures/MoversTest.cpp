// The drone's box of targets, its steering and its contacts; the waypoint loop.

#include "CreatureStage.h"

#include "creatures/DroneAI.h"
#include "creatures/WayPoints.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using namespace creatures_test;
using game::DroneAI;
using game::WayPoints;

// Both delays are 0, so the drone picks a new target on each frame and 1000 steps give 1000
// samples. On x and z only 202, 203 and 204 turn up, which fits a box that is a single point at
// 200 plus a whole-number jitter of 2 to 4.
TEST(DroneAI, WithTheDefaultsTargetsTakeTheJitterOnTopOfTheBox) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"name": "Drone", "components": [{"type": "DroneAI", "AiDelayMin": 0, "AiDelayMax": 0}]})"));
  auto& d = s.get<DroneAI>("Drone");
  std::set<float> xs, zs;
  // The extremes start reversed so that the first sample replaces both.
  float lowY = 1e9f, highY = -1e9f;
  std::set<int> states;
  for (int frame = 0; frame < 1000; ++frame) {
    s.world.step();
    xs.insert(d.targetPosition.x);
    zs.insert(d.targetPosition.z);
    lowY = std::min(lowY, d.targetPosition.y);
    highY = std::max(highY, d.targetPosition.y);
    states.insert(d.state);
  }
  EXPECT_EQ(xs, (std::set<float>{202, 203, 204}));
  EXPECT_EQ(zs, (std::set<float>{202, 203, 204}));
  // The first two checks keep y inside its range; the next two demand samples within 1 of each
  // end, which shows that the whole range is used.
  EXPECT_GE(lowY, 31.0f);
  EXPECT_LE(highY, 103.0f);
  EXPECT_LT(lowY, 32.0f);
  EXPECT_GT(highY, 102.0f);
  EXPECT_EQ(states, (std::set<int>{0, 1}));
}

TEST(DroneAI, SlipClosesItsShareOfTheGapPerFrameAndSnapsAtLowFrameRates) {
  struct Case {
    float frame;
    float share;
  };
  for (const Case& c : {Case{1.0f / 60.0f, 1.0f / 6.0f}, Case{0.2f, 1.0f}}) {
    SCOPED_TRACE(c.frame);
    Stage s;
    // Thinking far off, gliding toward a fixed target straight along x.
    ASSERT_TRUE(s.build(R"({"name": "Drone", "components": [
        {"type": "DroneAI", "timethink": 100, "targetPosition": [50, 0, 0]}]})"));
    auto& d = s.get<DroneAI>("Drone");
    // The direction starts at 0 and aims at 1 along x. At 1/60 s the first step gives 1/6 and the
    // second 1/6 + 5/6 * 1/6 = 11/36, about 0.306. At 0.2 s it is 1 after the first step and stays
    // there.
    s.world.step(c.frame);
    EXPECT_NEAR(d.moveDirection.x, c.share, 1e-5f);
    s.world.step(c.frame);
    EXPECT_NEAR(d.moveDirection.x, c.share + (1.0f - c.share) * c.share, 1e-5f);
  }
}

TEST(DroneAI, FliesOnItsControllerAndDecidesAnewOnEveryContact) {
  Stage s;
  // Gliding at a wall with a long think time: only the contact can decide again.
  ASSERT_TRUE(s.build(R"(
      {"name": "Wall", "position": [6, 10, 0], "components": [{"type": "BoxCollider", "size": [1, 10, 10]}]},
      {"name": "Drone", "position": [0, 10, 0], "components": [
        {"type": "CharacterController", "radius": 0.5, "height": 1},
        {"type": "DroneAI", "timethink": 100, "targetPosition": [20, 10, 0], "Speed": 8,
         "minPositionX": -40, "maxPostionX": -30, "minPositionY": 10, "maxPostionY": 12,
         "minPositionZ": 0, "maxPositionZ": 0}]})"));
  auto& d = s.get<DroneAI>("Drone");
  // The target starts at x = 20 and the box lies wholly below zero, so a target at or below zero
  // shows that a new decision was made. The frame limit keeps a missed contact from looping for
  // ever.
  for (int frame = 0; frame < 120 && d.targetPosition.x > 0.0f; ++frame) s.world.step();
  // The box runs from -40 to -30 and the jitter adds 2 to 4, so x must lie between -38 and -26.
  EXPECT_LE(d.targetPosition.x, -26.0f);  // a new point of the box, jitter included
  EXPECT_GE(d.targetPosition.x, -38.0f);
  // The contact also draws the think time anew: the 100 from the scene has given way to a value
  // between 1 and 10.
  EXPECT_GE(d.timethink, 1.0f - 1e-3f);
  EXPECT_LE(d.timethink, 10.0f);
  EXPECT_LT(s.find("Drone").transform().position().x, 5.5f);  // held by the wall
  EXPECT_NEAR(s.find("Drone").transform().position().y, 10.0f, 0.5f);  // no gravity
}

// Places three corners of a 10 m square and a cart at the fourth, the origin. The points are
// spliced in as list entries and may be empty; the fields follow a comma, so they must not be.
std::string loop(std::string_view points, std::string_view fields) {
  return fmt::format(R"(
      {{"name": "P0", "position": [0, 0, 10]}}, {{"name": "P1", "position": [10, 0, 10]}},
      {{"name": "P2", "position": [10, 0, 0]}},
      {{"name": "Cart", "components": [{{"type": "WayPoints", "wayPoints": [{}], {}}}]}})",
                     points, fields);
}

TEST(WayPoints, GoesRoundTheLoopTurningAtEachPointAndBackToTheFirst) {
  Stage s;
  ASSERT_TRUE(s.build(loop(R"("P0", "P1", "P2")", R"("Stop": 2, "speed": 5)")));
  auto& w = s.get<WayPoints>("Cart");
  std::vector<int> order{w.wayPointIndex};
  // 20 s at 5 m/s is 100 m of travel. One round of the three points is about 34 m, so five entries
  // in the order are well within reach.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    s.world.step();
    if (w.wayPointIndex != order.back()) {
      const Vec3 left = s.find(fmt::format("P{}", order.back())).transform().position();
      // The point is left once the cart is within Stop, here 2 m. The extra 5/60 allows for the
      // one frame of travel that may lie between the switch and this measurement.
      EXPECT_LT(math::distance(s.find("Cart").transform().position(), left), 2.0f + 5.0f / 60.0f);
      order.push_back(w.wayPointIndex);
    }
  }
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
}

// With one entry the next index after 0 is 0 again, so the cart keeps heading for the same point.
TEST(WayPoints, ASinglePointIsCrossedToAndFro) {
  Stage s;
  ASSERT_TRUE(s.build(loop(R"("P2")", R"("Stop": 0.5, "speed": 6)")));
  auto& w = s.get<WayPoints>("Cart");
  float nearest = 1e9f, farthestAfter = 0.0f;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    s.world.step();
    const float d = math::distance(s.find("Cart").transform().position(), s.find("P2").transform().position());
    nearest = std::min(nearest, d);
    // The cart starts 10 m away and needs under 2 s at speed 6, so after 3 s the approach no
    // longer counts and only the movement around the point is measured.
    if (s.world.time().time > 3.0) farthestAfter = std::max(farthestAfter, d);
    ASSERT_EQ(w.wayPointIndex, 0);
  }
  EXPECT_LT(nearest, 0.5f);
  EXPECT_LT(farthestAfter, 1.0f);  // it stays at the point, crossing it each frame
}

TEST(WayPoints, AnEmptyListStandsStillAndUnsetEntriesAreSkipped) {
  Stage s;
  ASSERT_TRUE(s.build(loop("", R"("Stop": 2)") + R"(,
      {"name": "Gappy", "components": [{"type": "WayPoints", "wayPoints": [null, "P1", null], "Stop": 2}]},
      {"name": "Late", "components": [{"type": "WayPoints", "wayPoints": ["P1", "P2"], "wayPointIndex": 7,
                                       "Stop": 2}]})"));
  s.world.run(3.0);
  EXPECT_EQ(s.find("Cart").transform().position(), Vec3(0.0f));
  // One line in 3 s of frames: the report is made once and not on every update.
  EXPECT_EQ(logLinesWith("WayPoints on \"Cart\": no waypoints"), 1u);
  // Heading for P1, the only point it has, and staying near it.
  EXPECT_LT(math::distance(s.find("Gappy").transform().position(), s.find("P1").transform().position()), 2.5f);
  // The nulls at 0 and 2 are passed over, so the index settles on 1, the only entry that is set.
  EXPECT_EQ(s.get<WayPoints>("Gappy").wayPointIndex, 1);
  // An index outside the list starts over from the first point.
  EXPECT_LE(s.get<WayPoints>("Late").wayPointIndex, 1);
  EXPECT_EQ(logLinesWith("waypoint index outside the list"), 1u);
}

TEST(WayPoints, ContentRulesFlagAnEmptyListABadIndexAndAZeroRadius) {
  Stage s;
  ASSERT_TRUE(s.build(loop("", R"("Stop": 2)") + R"(,
      {"name": "Zero", "components": [{"type": "WayPoints", "wayPoints": ["P1", null], "wayPointIndex": 2}]})"));
  const auto empty = Stage::findings("WayPoints", s.get<WayPoints>("Cart"));
  // An empty list is an error and not a warning, unlike a single unset entry below.
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_FALSE(empty[0].warning);
  std::vector<std::pair<std::string, bool>> got;  // path, warning
  for (const RuleFinding& f : Stage::findings("WayPoints", s.get<WayPoints>("Zero"))) got.emplace_back(f.path, f.warning);
  // The order of the findings is part of the check. Index 2 is an error because a list of two ends
  // at 1. "Stop" is not given in the scene, so it is the default that draws the warning.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{
                     {"wayPoints[1]", true}, {"wayPointIndex", false}, {"Stop", true}}));
}

}  // namespace

/*
 * Walks an AgentMotor over small meshes built by the tests and checks its pose, speed and arrival.
 * The caller owns the pose: position and rotation go into a step and come back changed, while the
 * motor keeps the path, the speed and the arrival state between steps. A destination has to be
 * set, with a mesh, before steps move anything. The motor goes on watching that mesh, so a later
 * step reacts when it is rebuilt or destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "NavScenes.h"
#include "platform/nav/AgentMotor.h"
#include "platform/nav/NavMesh.h"

namespace {

using namespace platform::nav;
using navtest::addFloor;
using navtest::addObstacle;
using navtest::horizontalDistance;
using navtest::kNoTurn;
using navtest::testSettings;

// Fixed step of the tests. An acceleration of 6 thus changes the speed by at most 0.2 in a step.
constexpr float kDt = 1.0f / 30.0f;

// Turns the forward axis +z by the rotation and measures it in the ground plane, so facing +z is 0
// and facing +x is 90 degrees. The height part is left out, so a forward tilt does not disturb the
// result.
float yawDegrees(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(f.x, f.z));
}

// Steps until arrival or the time runs out; `each` sees the pose after every step.
AgentMotor::Pose run(AgentMotor& motor, AgentMotor::Pose pose, float seconds,
                     const std::function<void(const AgentMotor::Pose&)>& each = {}) {
  // The time limit ends the loop for a motor that never arrives, so callers check arrived()
  // themselves. A motor that has already arrived gets its pose back unchanged.
  for (float t = 0.0f; t < seconds && !motor.arrived(); t += kDt) {
    pose = motor.step(kDt, pose.position, pose.rotation);
    // The callback is optional, and calling an empty std::function would throw.
    if (each) each(pose);
  }
  return pose;
}

NavMesh corridorMesh() {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 40.0f, 10.0f);
  NavMesh mesh;
  // An ASSERT cannot be used in a function that returns a value, so a failed build is reported
  // here and the test carries on.
  EXPECT_TRUE(mesh.build(g, testSettings()).ok);
  return mesh;
}

struct ArrivalCase {
  const char* name;
  float stoppingDistance;
  bool autoBraking;
};

class AgentArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(AgentArrival, RemainingDistanceFallsUntilWithinTheStoppingDistance) {
  const ArrivalCase& c = GetParam();
  const NavMesh mesh = corridorMesh();
  AgentSettings s;
  s.speed = 4.0f;
  s.acceleration = 6.0f;
  s.stoppingDistance = c.stoppingDistance;
  s.autoBraking = c.autoBraking;
  AgentMotor motor(s);
  const glm::vec3 start(-12.0f, 0.0f, 1.0f);
  ASSERT_TRUE(motor.setDestination(mesh, start, {12.0f, 0.0f, -1.0f}));
  EXPECT_EQ(motor.pathStatus(), AgentPathStatus::Complete);
  // Nothing stands in the way, so the path is the straight line, about 24.08 long.
  EXPECT_NEAR(motor.remainingDistance(), glm::distance(start, glm::vec3(12.0f, 0.0f, -1.0f)), 0.01f);

  float previousRemaining = motor.remainingDistance();
  float previousSpeed = 0.0f;
  const AgentMotor::Pose end = run(motor, {start, kNoTurn}, 20.0f, [&](const AgentMotor::Pose& p) {
    EXPECT_LE(motor.remainingDistance(), previousRemaining + 1e-4f);
    EXPECT_LE(motor.speed(), s.speed + 1e-4f);
    // The arriving step is left out because arrival sets the speed to zero at once. Without
    // braking that is a drop from full speed, far more than one step of acceleration.
    if (!motor.arrived()) {
      EXPECT_LE(std::abs(motor.speed() - previousSpeed), s.acceleration * kDt + 1e-3f);
    }
    EXPECT_NEAR(p.position.y, 0.0f, 0.02f);
    previousRemaining = motor.remainingDistance();
    previousSpeed = motor.speed();
  });

  ASSERT_TRUE(motor.arrived());
  EXPECT_LE(motor.remainingDistance(), c.stoppingDistance + 1e-3f);
  // With a stopping distance of 2.5 the agent must end between 2.45 and 2.501 from the goal, so
  // stopping too early fails as well.
  EXPECT_GE(motor.remainingDistance(), c.stoppingDistance - 0.05f)
      << "stops at, not well short of, the distance";
  EXPECT_EQ(motor.velocity(), glm::vec3(0.0f));
  EXPECT_EQ(motor.speed(), 0.0f);

  // Standing still once arrived.
  const AgentMotor::Pose after = motor.step(kDt, end.position, end.rotation);
  // Compared exactly: a step after arrival must not add even a small drift.
  EXPECT_EQ(after.position, end.position);
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentArrival,
                         ::testing::Values(ArrivalCase{"ExactBraking", 0.0f, true},
                                           ArrivalCase{"StopShortBraking", 2.5f, true},
                                           ArrivalCase{"StopShortNoBraking", 2.5f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AgentMotor, AutoBrakingSlowsDownBeforeTheEndAndWithoutItSpeedHolds) {
  const NavMesh mesh = corridorMesh();
  for (const bool braking : {true, false}) {
    AgentSettings s;
    s.speed = 5.0f;
    s.acceleration = 5.0f;
    s.autoBraking = braking;
    AgentMotor motor(s);
    ASSERT_TRUE(motor.setDestination(mesh, {-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}));
    // Negative means not sampled yet, so the callback keeps only the first speed seen with less
    // than 0.5 left.
    float speedNearEnd = -1.0f;
    run(motor, {{-12.0f, 0.0f, 0.0f}, kNoTurn}, 20.0f, [&](const AgentMotor::Pose&) {
      if (speedNearEnd < 0.0f && motor.remainingDistance() < 0.5f) speedNearEnd = motor.speed();
    });
    ASSERT_TRUE(motor.arrived());
    if (braking) {
      // The formula gives about 2.24, and the limit of 2.5 leaves some room for the length of a
      // step.
      EXPECT_LT(speedNearEnd, 2.5f);  // sqrt(2 * 5 * 0.5)
    } else {
      EXPECT_FLOAT_EQ(speedNearEnd, 5.0f);
    }
  }
}

TEST(AgentMotor, FollowsTheSurfaceHeightUpARamp) {
  NavGeometry g;
  addFloor(g, {-5.0f, 0.0f, 0.0f}, 10.0f, 6.0f);  // x in -10..0 at y = 0
  navtest::addRamp(g, 0.0f, 0.0f, 6.0f, 2.0f, 6.0f);
  addFloor(g, {9.0f, 2.0f, 0.0f}, 6.0f, 6.0f);  // x in 6..12 at y = 2
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, testSettings()).ok);
  // Expected height: flat at 0 up to x = 0, then rising by one for every three units to 2 at x =
  // 6, and flat again. At x = 3 it gives 1.
  const auto ground = [](float x) { return std::clamp(x / 3.0f, 0.0f, 2.0f); };

  AgentMotor motor;
  const glm::vec3 start(-8.0f, 0.0f, 0.0f);
  ASSERT_TRUE(motor.setDestination(mesh, start, {10.0f, 2.0f, 0.0f}));
  float highest = 0.0f;
  const AgentMotor::Pose end = run(motor, {start, kNoTurn}, 20.0f, [&](const AgentMotor::Pose& p) {
    EXPECT_NEAR(p.position.y, ground(p.position.x), 0.1f) << "at x = " << p.position.x;
    highest = std::max(highest, p.position.y);
  });
  ASSERT_TRUE(motor.arrived());
  EXPECT_NEAR(end.position.x, 10.0f, 0.05f);
  EXPECT_NEAR(end.position.y, 2.0f, 0.05f);
  EXPECT_LE(highest, 2.1f);
}

TEST(AgentMotor, TurnsAboutTheVerticalAxisAtItsAngularSpeed) {
  const NavMesh mesh = corridorMesh();
  AgentSettings s;
  s.angularSpeed = 90.0f;
  AgentMotor motor(s);
  // Facing +z with a slight tilt that turning must keep; travelling toward +x (yaw 90).
  const glm::quat tilted = glm::angleAxis(glm::radians(5.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  ASSERT_TRUE(motor.setDestination(mesh, {-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}));
  AgentMotor::Pose pose{{-12.0f, 0.0f, 0.0f}, tilted};
  float previousYaw = yawDegrees(pose.rotation);
  // 90 degrees a second is 3 degrees a step. Ten steps cover at most 30 of the 90 degrees needed,
  // so the yaw must still be growing in each of them.
  for (int i = 0; i < 10; ++i) {
    pose = motor.step(kDt, pose.position, pose.rotation);
    const float yaw = yawDegrees(pose.rotation);
    EXPECT_GT(yaw, previousYaw);
    EXPECT_LE(yaw - previousYaw, 90.0f * kDt + 0.01f);
    previousYaw = yaw;
  }
  pose = run(motor, pose, 3.0f);
  EXPECT_NEAR(yawDegrees(pose.rotation), 90.0f, 0.5f);
  // Turning about the world's vertical keeps the right axis level. Turning about the agent's own
  // tilted up axis would tip it, and that would show as a height here.
  const glm::vec3 right = pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(right.y, 0.0f, 1e-3f) << "no roll picked up";
  const glm::vec3 forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // A tilt of 5 degrees about x points the forward axis slightly down, so the arcsine of its
  // negated height gives the angle back.
  EXPECT_NEAR(std::asin(-forward.y), glm::radians(5.0f), 1e-3f) << "the tilt is kept";
}

TEST(AgentMotor, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  NavGeometry g;
  addFloor(g, {-5.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
  addFloor(g, {7.0f, 0.0f, 0.0f}, 6.0f, 6.0f);  // island
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, testSettings()).ok);
  AgentMotor motor;
  // Returns true although the island cannot be reached: a partial path counts as a path, and only
  // the status tells the difference.
  ASSERT_TRUE(motor.setDestination(mesh, {-8.0f, 0.0f, 2.0f}, {7.0f, 0.0f, 0.0f}));
  EXPECT_EQ(motor.pathStatus(), AgentPathStatus::Partial);
  const AgentMotor::Pose end = run(motor, {{-8.0f, 0.0f, 2.0f}, kNoTurn}, 20.0f);
  ASSERT_TRUE(motor.arrived());
  EXPECT_NEAR(end.position.x, -0.75f, 0.1f);  // the mainland's eroded open edge
  // The agent started at z = 2, so ending at 0 shows that it went to the edge point nearest the
  // destination and not just straight ahead.
  EXPECT_NEAR(end.position.z, 0.0f, 0.1f);
}

TEST(AgentMotor, StoppedBrakesAndKeepsThePathThenResumes) {
  const NavMesh mesh = corridorMesh();
  AgentSettings s;
  s.acceleration = 10.0f;
  AgentMotor motor(s);
  ASSERT_TRUE(motor.setDestination(mesh, {-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}));
  AgentMotor::Pose pose{{-12.0f, 0.0f, 0.0f}, kNoTurn};
  // Thirty steps are one second, long enough at this acceleration to reach full speed, which the
  // next line insists on.
  for (int i = 0; i < 30; ++i) pose = motor.step(kDt, pose.position, pose.rotation);
  ASSERT_FLOAT_EQ(motor.speed(), s.speed);

  motor.setStopped(true);
  pose = motor.step(kDt, pose.position, pose.rotation);
  EXPECT_NEAR(motor.speed(), s.speed - s.acceleration * kDt, 1e-4f) << "brakes, does not jump to 0";
  for (int i = 0; i < 30; ++i) pose = motor.step(kDt, pose.position, pose.rotation);
  EXPECT_EQ(motor.speed(), 0.0f);
  const glm::vec3 held = pose.position;
  pose = motor.step(kDt, pose.position, pose.rotation);
  EXPECT_EQ(pose.position, held);
  // Stopping is not arriving: the path survives, so the agent can go on later without a new
  // destination.
  EXPECT_TRUE(motor.hasPath());
  EXPECT_FALSE(motor.arrived());

  motor.setStopped(false);
  pose = run(motor, pose, 20.0f);
  EXPECT_TRUE(motor.arrived());
  EXPECT_NEAR(pose.position.x, 12.0f, 0.05f);
}

TEST(AgentMotor, PlansAgainWhenTheMeshIsRebuiltAndDropsThePathWhenItIsGone) {
  NavGeometry open;
  addFloor(open, {0.0f, 0.0f, 0.0f}, 40.0f, 20.0f);
  // Held by pointer so that the test can destroy the mesh while the motor still lives.
  auto mesh = std::make_unique<NavMesh>();
  ASSERT_TRUE(mesh->build(open, testSettings()).ok);
  AgentMotor motor;
  ASSERT_TRUE(motor.setDestination(*mesh, {-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}));
  AgentMotor::Pose pose{{-12.0f, 0.0f, 0.0f}, kNoTurn};
  pose = motor.step(kDt, pose.position, pose.rotation);
  // A straight path has just its start and its end as corners.
  EXPECT_EQ(motor.corners().size(), 2u);

  NavGeometry walled = open;
  addObstacle(walled, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 10.0f});
  // Rebuilt in the same object and with no new destination set, so the next step has to notice the
  // change by itself.
  ASSERT_TRUE(mesh->build(walled, testSettings()).ok);
  pose = motor.step(kDt, pose.position, pose.rotation);
  EXPECT_GT(motor.corners().size(), 2u) << "the new wall is walked around";
  pose = run(motor, pose, 30.0f, [](const AgentMotor::Pose& p) {
    // The wall reaches 0.5 in x and 5 in z from the centre. The extra 0.3 checks that the agent
    // also keeps some distance from it.
    EXPECT_FALSE(std::abs(p.position.x) < 0.8f && std::abs(p.position.z) < 5.3f);
  });
  EXPECT_TRUE(motor.arrived());

  // Gives the motor a live path again, so that there is something to drop when the mesh goes.
  ASSERT_TRUE(motor.setDestination(*mesh, pose.position, {-12.0f, 0.0f, 8.0f}));
  mesh.reset();
  const AgentMotor::Pose after = motor.step(kDt, pose.position, pose.rotation);
  EXPECT_EQ(after.position, pose.position);
  EXPECT_FALSE(motor.hasPath());
  EXPECT_EQ(motor.remainingDistance(), 0.0f);
}

TEST(AgentMotor, PushedFarOffItsLineItPlansFromWhereItIs) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 40.0f, 20.0f);
  addObstacle(g, {0.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 8.0f});  // x in -1..1, z in 0..8
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, testSettings()).ok);
  AgentMotor motor;
  ASSERT_TRUE(motor.setDestination(mesh, {-8.0f, 0.0f, -3.0f}, {8.0f, 0.0f, 3.0f}));
  AgentMotor::Pose pose{{-8.0f, 0.0f, -3.0f}, kNoTurn};
  pose = motor.step(kDt, pose.position, pose.rotation);
  // The step takes the pose it is given, so overwriting the position acts as a push. From here the
  // straight line to the goal would cut through the wall.
  pose.position = {-3.0f, 0.0f, 7.0f};  // knocked behind the wall's far end
  pose = run(motor, pose, 30.0f, [](const AgentMotor::Pose& p) {
    // The wall's box widened by 0.3 on each side, so neither walking through it nor brushing along
    // it passes.
    EXPECT_FALSE(std::abs(p.position.x) < 1.3f && p.position.z > -0.3f && p.position.z < 8.3f);
  });
  EXPECT_TRUE(motor.arrived());
  EXPECT_LT(horizontalDistance(pose.position, {8.0f, 0.0f, 3.0f}), 0.05f);
}

TEST(AgentMotor, DestinationsItCannotPlanForLeaveNoPath) {
  const NavMesh mesh = corridorMesh();
  NavMesh empty;
  AgentMotor motor;
  // The corridor ends at x = 20, far from this point. Unlike the island case, no partial path is
  // made and the call fails.
  EXPECT_FALSE(motor.setDestination(mesh, {-12.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(motor.hasPath());
  EXPECT_EQ(motor.pathStatus(), AgentPathStatus::None);
  EXPECT_FALSE(motor.setDestination(empty, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
  // Without a path the position comes back untouched, even a height that is on no mesh.
  const AgentMotor::Pose pose = motor.step(kDt, {1.0f, 2.0f, 3.0f}, kNoTurn);
  EXPECT_EQ(pose.position, glm::vec3(1.0f, 2.0f, 3.0f));

  AgentSettings bad;
  bad.speed = -3.0f;
  bad.acceleration = std::nanf("");
  // The constructor turns both the negative speed and the NaN acceleration into zero, so later
  // steps do not calculate with them.
  const AgentMotor sanitised(bad);
  EXPECT_EQ(sanitised.settings().speed, 0.0f);
  EXPECT_EQ(sanitised.settings().acceleration, 0.0f);
}

}  // namespace

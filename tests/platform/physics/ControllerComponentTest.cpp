/*
 * Drives a CharacterController through whole scenes and checks where it ends up and which contacts
 * were recorded. A Walker on the character calls move in each frame, so most tests only build a
 * course, advance the world and read the transform, the last collision flags and the journal. The
 * final test calls move directly, without stepping the world.
 */
#include "ComponentFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace physics_components;

// Ground at y = 0; a ramp from x = 2 (y = 0) to x = 6 (y = 1); a platform at y = 1 up
// to x = 12, then a drop back to the ground.
struct RampCourse : Stage {
  RampCourse() {
    ground("Ground", {10, 0, 0}, {40, 1, 10});
    ground("Platform", {9, 1, 0}, {6, 1, 4});
    World::Assembly hold(world);
    const float run = 4.0f;
    const float rise = 1.0f;
    const float length = std::hypot(run, rise);
    const float slope = std::atan2(rise, run);
    const Vec3 normal(-std::sin(slope), std::cos(slope), 0.0f);
    // (4, 0.5) is the middle of the ramp's upper face; moving back along the normal by half the
    // 0.2 thickness gives the box centre. The upper face then runs exactly from (2, 0) to (6, 1),
    // flush with ground and platform.
    GameObject* ramp = object("Ramp", Vec3(4.0f, 0.5f, 0.0f) - normal * 0.1f);
    ramp->transform().setRotation(math::angleAxis(slope * math::kRad2Deg, {0, 0, 1}));
    box(ramp, {length, 0.2f, 4.0f});
    listen(ramp);
    listen(world.find("Ground"));
    listen(world.find("Platform"));
  }
};

TEST(CharacterControllerComponent, WalksUpARampAcrossAPlatformAndLandsBelowIt) {
  RampCourse course;
  GameObject* rider = course.character("Rider", {0, 0, 0}, {3, 0, 0});
  auto* cc = rider->getComponent<CharacterController>();
  float highest = 0.0f;
  bool leftTheGround = false;
  // Starts at a value the check below rejects, so a rider that never crosses the middle of the
  // platform fails.
  float yOnPlatform = -1.0f;
  // 360 frames of 0.02 s make 7.2 s, at most 21.6 m at 3 m/s, which is short of the ground's end
  // at x = 30.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    course.world.step();
    const Vec3 p = rider->transform().position();
    highest = std::max(highest, p.y);
    if (p.x > 8.5f && p.x < 9.5f) yOnPlatform = p.y;
    if (p.x > 12.0f && !cc->isGrounded()) leftTheGround = true;
  }
  const Vec3 end = rider->transform().position();
  EXPECT_GT(end.x, 16.0f);  // never held up on the way
  EXPECT_NEAR(yOnPlatform, 1.0f, 0.05f);
  // The platform is at 1, so this rules out a hop at the top of the ramp.
  EXPECT_LT(highest, 1.1f);
  EXPECT_TRUE(leftTheGround);
  EXPECT_NEAR(end.y, 0.0f, 0.05f);
  EXPECT_TRUE(cc->isGrounded());
  // A contact begins once per surface met, not once per frame: the ground again after
  // the landing.
  EXPECT_EQ(course.count("Ramp contact Rider"), 1u);
  EXPECT_EQ(course.count("Rider contact Ramp"), 1u);
  EXPECT_EQ(course.count("Platform contact Rider"), 1u);
  EXPECT_EQ(course.count("Ground contact Rider"), 2u);
}

TEST(CharacterControllerComponent, AWallStopsItAndReportsSides) {
  Stage s;
  s.ground("Ground", {0, 0, 0}, {40, 1, 10});
  {
    World::Assembly hold(s.world);
    s.box(s.object("Wall", {3, 1.5f, 0}), {1, 3, 10});
    s.listen(s.world.find("Wall"));
  }
  GameObject* rider = s.character("Rider", {0, 0, 0}, {3, 0, 0});
  s.world.run(2.0);
  // The wall's near face is at 3 - 0.5 = 2.5. Taking off the radius 0.4 and a skin of 0.08 leaves
  // the rider at 2.02.
  EXPECT_NEAR(rider->transform().position().x, 2.5f - 0.4f - 0.08f, 0.03f);
  EXPECT_TRUE(rider->getComponent<Walker>()->last.sides);
  EXPECT_TRUE(rider->getComponent<Walker>()->last.below);
  EXPECT_EQ(s.count("Wall contact Rider"), 1u);
}

TEST(CharacterControllerComponent, ChildCollidersOfTheControllerNeitherBlockNorMeetIt) {
  Stage s;
  s.ground("Ground", {0, 0, 0}, {40, 1, 10});
  GameObject* rider = s.character("Rider", {0, 0, 0}, {3, 0, 0});
  {
    World::Assembly hold(s.world);
    // The box spans x from -0.2 to 0.8, so it would stop the rider at once if it counted as an
    // obstacle.
    GameObject* saddle = s.object("Saddle", {0.3f, 1.0f, 0}, rider);  // overlaps the capsule
    s.box(saddle, {1, 0.5f, 1});
    s.listen(saddle);
  }
  s.world.run(1.0);
  EXPECT_GT(rider->transform().position().x, 2.5f);
  EXPECT_EQ(s.count("Saddle contact Rider"), 0u);
}

TEST(CharacterControllerComponent, AnInactiveControllerDoesNotMove) {
  Stage s;
  GameObject* rider = s.character("Rider", {0, 0, 0}, {0, 0, 0});
  auto* cc = rider->getComponent<CharacterController>();
  cc->setEnabled(false);
  EXPECT_TRUE(cc->move({1, 0, 0}).none());
  // No frame has run, so neither the Walker nor gravity can have changed the position.
  EXPECT_EQ(rider->transform().position(), Vec3(0.0f));
}

}  // namespace

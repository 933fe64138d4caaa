// Follow and look-at cameras, and the camera switch.

#include "Rig.h"

#include "camera/CameraController.h"
#include "camera/CameraIndexChange.h"
#include "camera/CustomLookAt.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace {

using namespace camera_test;

// Doubled braces are fmt escapes for single ones. The controller text goes in as an argument, so
// its own braces stay single. The camera starts at (0, 10, -30), well away from the follow
// position, so arriving there has to be the controller's work.
std::string followScene(const char* controller) {
  return fmt::format(R"({{"id": "horse", "name": "Horse"}},
    {{"name": "Cam", "tag": "MainCamera", "position": [0, 10, -30], "components": [
      {{"type": "Camera"}}, {}]}})",
                     controller);
}

// Measures the straight distance between the two points, so the tolerance covers all three axes
// together, and prints the actual value on failure.
void expectNear(const Vec3& got, const Vec3& want, float tolerance) {
  EXPECT_LT(glm::length(got - want), tolerance) << got.x << ", " << got.y << ", " << got.z;
}

// With the horse at the origin the camera belongs at (0, 2, -5). Turning the horse by 180 degrees
// turns that offset too, which gives (0, 2, 5) after the easing has had 3 seconds to settle.
TEST(CameraController, FollowsBehindTheTargetAndSwingsAroundAsItTurns) {
  Rig r(followScene(R"({"type": "CameraController", "target": "#horse", "lookAtOffset": [0, 1, 0]})"));
  r.world.step();
  expectNear(r.at("Cam").position(), {0, 2, -5}, 1e-3f);  // placed at once when it starts
  r.at("Horse").setEulerAngles({0, 180, 0});
  r.world.run(3.0);
  expectNear(r.at("Cam").position(), {0, 2, 5}, 0.01f);
  // It looks at the point 1 up from the target.
  expectNear(r.at("Cam").forward(), glm::normalize(Vec3(0, 1, 0) - Vec3(0, 2, 5)), 0.01f);
  EXPECT_EQ(game::CameraController::Static.get(), r.get<game::CameraController>("Cam"));
}

// Without the target's rotation the offset stays in world axes: (4, 0, 0) plus (0, 2, -5) gives
// (4, 2, -5), although the horse has turned round. The view then runs from there to the horse,
// along (0, -2, 5).
TEST(CameraController, WithWorldOffsetsItKeepsItsPlaceAndOnlyTurnsToLook) {
  Rig r(followScene(R"({"type": "CameraController", "target": "#horse", "useRotation": false})"));
  r.world.run(1.0);
  r.at("Horse").setEulerAngles({0, 180, 0});
  r.at("Horse").setPosition({4, 0, 0});
  r.world.run(3.0);
  expectNear(r.at("Cam").position(), {4, 2, -5}, 0.01f);
  expectNear(r.at("Cam").forward(), glm::normalize(Vec3(0, -2, 5)), 0.01f);
}

// The rig's frame is 0.02 s, so a speed of 50 gives a factor of 50 * 0.02 = 1 and the whole way is
// covered at once: (10, 0, 10) plus (0, 2, -5) is (10, 2, 5).
TEST(CameraController, AFollowSpeedOfOneStepOrMoreLandsOnTheGoalInOneStep) {
  Rig r(followScene(R"({"type": "CameraController", "target": "#horse", "followSpeed": 50})"));
  r.world.step();
  r.at("Horse").setPosition({10, 0, 10});
  r.world.step();
  expectNear(r.at("Cam").position(), {10, 2, 5}, 1e-4f);
}

TEST(CameraController, WithItsTargetGoneItHoldsWhereItIs) {
  Rig r(followScene(R"({"type": "CameraController", "target": "#horse"})"));
  r.world.run(0.5);
  const Vec3 held = r.at("Cam").position();
  r.world.destroy(r.find("Horse"));
  r.world.run(1.0);
  // Compared exactly, since a camera without its target must not drift even slightly.
  EXPECT_EQ(r.at("Cam").position(), held);
}

// Going from 350 to 10 is 20 degrees forward or 340 back; plain interpolation of the numbers would
// take the long way.
TEST(SmoothFollowCamera, AHeadingFrom350To10TurnsTheShortWay) {
  Rig r(R"({"id": "horse", "name": "Horse", "rotation": [0, 350, 0]},
    {"name": "Cam", "components": [{"type": "SmoothFollowCamera", "target": "#horse", "distance": 10, "height": 4}]})");
  r.world.run(5.0);
  EXPECT_NEAR(math::deltaAngle(350.0f, r.at("Cam").eulerAngles().y), 0.0f, 0.5f);
  // Ten units behind a heading of 350 and 4 up, about (1.74, 4, -9.85).
  expectNear(r.at("Cam").position(), Vec3(0, 4, 0) - math::euler(0, 350, 0) * math::kForward * 10.0f, 0.05f);
  r.at("Horse").setEulerAngles({0, 10, 0});
  for (int frame = 0; frame < 150; ++frame) {
    r.world.step();
    // The horse stands at the origin, so the negated camera position points at it, and its heading
    // is the angle the camera has reached on its orbit. Checking it every frame catches a swing
    // the wrong way that the final position would hide; half a degree of slack is left at both
    // ends.
    const float turned = math::deltaAngle(350.0f, headingOf(-r.at("Cam").position()));
    ASSERT_GE(turned, -0.5f) << frame;
    ASSERT_LE(turned, 20.5f) << frame;
  }
  EXPECT_NEAR(math::deltaAngle(10.0f, headingOf(-r.at("Cam").position())), 0.0f, 0.5f);
}

TEST(LookAtCameras, WithoutATargetNothingMoves) {
  Rig r(R"({"name": "Follow", "position": [1, 2, 3], "components": [{"type": "SmoothFollowCamera"}]},
    {"name": "Look", "position": [1, 2, 3], "components": [{"type": "SmoothLookAt"}]},
    {"name": "Limited", "position": [1, 2, 3], "components": [{"type": "CustomLookAt", "xMin": -10, "xMax": 10}]})");
  r.world.run(1.0);
  for (const char* name : {"Follow", "Look", "Limited"}) {
    EXPECT_EQ(r.at(name).position(), Vec3(1, 2, 3)) << name;
    EXPECT_EQ(r.at(name).forward(), math::kForward) << name;
  }
}

// The target lies along +x, so forward.x is the sine of the angle turned. After one step it must
// lie between about 3 and 30 degrees, neither still nor snapped round; 0.999 at the end means
// within 3 degrees of the full 90.
TEST(SmoothLookAt, EasesTowardItsTarget) {
  Rig r(R"({"id": "t", "name": "T", "position": [10, 0, 0]},
    {"name": "Look", "components": [{"type": "SmoothLookAt", "target": "#t"}]})");
  r.world.step();
  const float early = r.at("Look").forward().x;
  EXPECT_GT(early, 0.05f);
  EXPECT_LT(early, 0.5f);
  r.world.run(2.0);
  EXPECT_GT(r.at("Look").forward().x, 0.999f);
}

// The x limits bound the pitch and the y limits the heading, in degrees.
const char* const kLimited =
    R"({"type": "CustomLookAt", "target": "#t", "speed": 5, "xMin": -20, "xMax": 20, "yMin": -45, "yMax": 45})";

TEST(CustomLookAt, APitchPastItsLimitStopsThereWhileTheHeadingStillFollowsWithoutRoll) {
  struct Case {
    Vec3 target;
    float pitchUp;  // degrees above the horizon
    float heading;
  };
  // With z = 10, an x of 10 * tan(30), about 5.77, puts the target at a heading of 30 degrees.
  const float t30 = std::tan(30.0f * math::kDeg2Rad);
  // A height of 1000 asks for nearly 90 degrees of pitch and ends at 20. Target (100, 0, 10) asks
  // for a heading of about 84 and ends at 45. A height of 2 at a ground distance of 11.55 gives
  // atan(2 / 11.55), about 9.83, which is inside the limits and passes unchanged.
  for (Case c : {Case{{10 * t30, 1000, 10}, 20, 30}, Case{{10 * t30, -1000, 10}, -20, 30},
                 Case{{100, 0, 10}, 0, 45}, Case{{10 * t30, 2, 10}, 9.83f, 30}, Case{{0, 1000, 10}, 20, 0}}) {
    SCOPED_TRACE(fmt::format("{}, {}, {}", c.target.x, c.target.y, c.target.z));
    Rig r(fmt::format(R"({{"id": "t", "name": "T", "position": [{}, {}, {}]}},
      {{"name": "Cam", "components": [{}]}})",
                      c.target.x, c.target.y, c.target.z, kLimited));
    r.world.run(3.0);
    const Vec3 f = r.at("Cam").forward();
    EXPECT_NEAR(std::asin(f.y) * math::kRad2Deg, c.pitchUp, 0.5f);
    EXPECT_NEAR(headingOf(f), c.heading, 0.5f);
    // A level right vector means that the camera has not rolled, even when pitch and heading
    // change together.
    EXPECT_NEAR(r.at("Cam").right().y, 0.0f, 1e-3f);
  }
}

TEST(CustomLookAt, ATargetStraightBehindSkipsTheStepInsteadOfBreakingTheRotation) {
  Rig r(std::string(R"({"id": "t", "name": "T", "position": [0, 0, -10]},
    {"name": "Cam", "components": [)") + kLimited + "]}");
  r.world.run(1.0);
  const Quat q = r.at("Cam").rotation();
  // One NaN in the rotation would carry over into later frames, so each component is checked. The
  // unchanged forward below shows that the step was skipped and the view was not turned to its
  // heading limit.
  EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
  EXPECT_EQ(r.at("Cam").forward(), math::kForward);
  // Once the target moves off the line behind, the look goes on from a sound rotation.
  r.at("T").setPosition({5, 0, 10});
  r.world.run(3.0);
  EXPECT_NEAR(headingOf(r.at("Cam").forward()), std::atan2(5.0f, 10.0f) * math::kRad2Deg, 1.0f);
}

// Each camera object ends in a comma because the Rig object follows it. With a count of 0 only the
// Rig remains, with an empty camera list.
std::string cameras(int count) {
  std::string objects, list;
  for (int i = 0; i < count; ++i) {
    objects += fmt::format(R"({{"id": "c{0}", "name": "Cam{0}", "tag": "MainCamera", "components": [{{"type": "Camera"}}]}},)", i);
    list += fmt::format(R"({}"#c{}")", i ? ", " : "", i);
  }
  return objects + R"({"name": "Rig", "components": [{"type": "CameraIndexChange", "cameras": [)" + list + "]}]}";
}

TEST(CameraIndexChange, OneCameraIsOnAtATimeAndThreeSwitchesComeBackToTheFirst) {
  Rig r(cameras(3));
  r.world.step();
  auto* rig = r.get<game::CameraIndexChange>("Rig");
  // Joins the names of the active cameras, so two left on would read "Cam0Cam1" and none would
  // read as empty; both fail the comparison.
  auto active = [&] {
    std::string on;
    for (const char* name : {"Cam0", "Cam1", "Cam2"})
      if (r.find(name)->activeSelf()) on += name;
    return on;
  };
  EXPECT_EQ(active(), "Cam0");
  EXPECT_TRUE(log::contains("Camera with name: Cam0, is now enabled"));
  for (const char* next : {"Cam1", "Cam2", "Cam0"}) {
    rig->changeCamera();
    EXPECT_EQ(active(), next);
    // All three cameras carry the MainCamera tag, so the main camera is right only when the others
    // are switched off.
    EXPECT_EQ(Camera::main(r.world), r.get<Camera>(next));
  }
  EXPECT_EQ(rig->currentCameraIndex, 0);
  EXPECT_EQ(log::count("C button has been pressed. Switching to the next camera"), 3u);
  // Cam0 is announced once at the start and once when the third switch wraps round to it.
  EXPECT_EQ(log::count("Camera with name: Cam0, is now enabled"), 2u);
  // The key C does the same.
  r.world.system<InputSystem>().driver().press("C");
  // A single press is one switch: had both frames switched, Cam2 would be on.
  r.world.runFrames(2);
  EXPECT_EQ(active(), "Cam1");
}

// An empty list leaves the index at 0 and skips the log line about the button as well; the rig
// clears the log before the scene is built.
TEST(CameraIndexChange, WithNoCamerasTheSwitchDoesNothing) {
  Rig r(cameras(0));
  r.world.step();
  r.get<game::CameraIndexChange>("Rig")->changeCamera();
  EXPECT_EQ(r.get<game::CameraIndexChange>("Rig")->currentCameraIndex, 0);
  EXPECT_EQ(log::lines().size(), 0u);
}

}  // namespace

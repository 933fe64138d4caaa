// Touch spinning of display models, the horse input switch, the reposition button, hand
// IK, slope tilt and hinge chains.

#include "Rig.h"

#include "camera/CustomInputForATV.h"
#include "camera/IKControl.h"
#include "camera/TouchControl.h"

#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/AutoSpin.h"
#include "platform/services/HorseRiderInput.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

using namespace camera_test;

// A display model that fills the left half of the screen, spinning by itself.
struct Showroom : Rig {
  // The Rig base is constructed before the members, so world already exists when this reference is
  // bound.
  InputSystem& in = world.system<InputSystem>();
  GameObject* model = nullptr;
  AutoSpin* spin = nullptr;
  Showroom()
      : Rig(R"({"name": "Cam", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
          {"name": "Model", "components": [{"type": "BoxCollider"}, {"type": "AutoSpin"}, {"type": "TouchControl"}]})") {
    model = find("Model");
    spin = model->getComponent<AutoSpin>();
    // Decides what lies under the pointer without a ray cast: x below 960 hits the model, the rest
    // hits nothing. The function holds this, so a Showroom has to stay where it was built.
    in.setPicker([this](Vec2 p) -> GameObject* { return p.x < 960.0f ? model : nullptr; });
    // Lets the components start before a test touches them.
    world.step();
  }
  // Press on the model, drag 30 px a frame for `frames` frames, release at `releaseX`.
  void drag(int frames, float releaseX = 200.0f) {
    // Each event gets a step of its own, so a drag of n frames takes n + 2 steps of 0.02 s.
    // drag(3) moves from x = 100 to 190 and lets go at releaseX.
    in.driver().pointerDown({100, 500});
    world.step();
    for (int i = 1; i <= frames; ++i) {
      in.driver().pointerMove({100.0f + 30.0f * static_cast<float>(i), 500});
      world.step();
    }
    in.driver().pointerUp({releaseX, 500});
    world.step();
  }
  // The angle can wrap at 360, so tests compare two headings through deltaAngle.
  float heading() const { return model->transform().eulerAngles().y; }
};

// The second drag lets go about 3.06 s after the first. 1.5 s later the first release is about
// 4.56 s old, so a timer left over from it would already have restarted the spin. From the second
// release, 1.5 + 2.3 = 3.8 s is still too early and 4.1 s is enough.
TEST(TouchControl, APressStopsTheSpinAndItComesBackFourSecondsAfterTheLastRelease) {
  Showroom s;
  EXPECT_TRUE(s.spin->enabled());
  s.drag(3);
  EXPECT_FALSE(s.spin->enabled());
  s.world.run(3.0);
  s.drag(1);  // a new press within 4 s holds the spin off
  s.world.run(1.5);
  EXPECT_FALSE(s.spin->enabled());
  s.world.run(2.3);
  EXPECT_FALSE(s.spin->enabled());
  s.world.run(0.3);
  EXPECT_TRUE(s.spin->enabled());
}

// At x = 1500 the picker finds no object, so the model has to learn of the release from the drag
// it began and not from what lies under the pointer. The same four seconds apply: off at 3.9 s, on
// at 4.1 s.
TEST(TouchControl, ADragThatEndsOffTheModelStillBringsTheSpinBack) {
  Showroom s;
  s.drag(3, 1500.0f);
  EXPECT_FALSE(s.spin->enabled());
  s.world.run(3.9);
  EXPECT_FALSE(s.spin->enabled());
  s.world.run(0.2);
  EXPECT_TRUE(s.spin->enabled());
}

TEST(TouchControl, ADragTurnsTheModelAndAFlingCoastsOnAndSlowsDown) {
  Showroom s;
  // With the automatic spin off, the drag and the coasting are the only things that turn the
  // model. The test ends well before the four seconds after which a release brings the spin back.
  s.spin->setEnabled(false);
  const float before = s.heading();
  s.in.driver().pointerDown({100, 500});
  s.world.step();
  s.in.driver().pointerMove({130, 500});
  s.world.step();
  s.in.driver().pointerMove({160, 500});
  s.world.step();
  // 30 px to the right turns the model 30 degrees the other way, each frame.
  EXPECT_NEAR(math::deltaAngle(before, s.heading()), -60.0f, 0.01f);
  s.in.driver().pointerUp();
  s.world.step();
  float last = s.heading();
  // Larger than a possible step, so the first comparison in the loop passes.
  float previousStep = 1e9f;
  for (int frame = 0; frame < 30; ++frame) {
    s.world.step();
    // The model turns towards negative angles, so the sign is flipped to make a step positive.
    // Each step must be smaller than the one before yet above zero: the coasting slows down but
    // neither stops nor reverses within 30 frames.
    const float step = -math::deltaAngle(last, s.heading());
    EXPECT_GT(step, 0.0f) << frame;
    EXPECT_LT(step, previousStep) << frame;
    previousStep = step;
    last = s.heading();
  }
}

// The input begins in the opposite state, false for "Enable" and true for "Disabe", so both rows
// need a real change to pass.
TEST(AutoAnimalInput, SwitchesTheHorseInputAsTheSceneStarts) {
  for (const char* status : {"Enable", "Disabe"}) {
    SCOPED_TRACE(status);
    Rig r(fmt::format(R"({{"id": "horse", "name": "Horse", "components": [{{"type": "AnimalInput", "enabled": {}}}]}},
      {{"name": "Switch", "components": [{{"type": "AutoAnimalInput", "AnimalInputStatus": "{}", "Animalinput": "#horse"}}]}})",
                      std::string(status) == "Enable" ? "false" : "true", status));
    r.world.step();
    EXPECT_EQ(r.get<AnimalInput>("Horse")->enabled(), std::string(status) == "Enable");
  }
}

TEST(CustomInputForATV, RepositionPutsTheObjectOnTheStartPosition) {
  Rig r(R"({"id": "start", "name": "Start", "position": [3, 0, -7]},
    {"id": "horse", "name": "Horse", "position": [40, 0, 40]},
    {"name": "Reset", "components": [{"type": "CustomInputForATV", "StartPosition": "#start"}]})");
  auto* reset = r.get<game::CustomInputForATV>("Reset");
  reset->OnReposition(r.find("Horse"));
  EXPECT_EQ(r.at("Horse").position(), Vec3(3, 0, -7));
  // A null object moves nothing and leaves one log line.
  reset->OnReposition(nullptr);
  EXPECT_EQ(logLinesWith("no object to move"), 1u);
}

// The item, the poses and the grips are all children of the rider, so local positions of item and
// pose can be compared directly. The points argument fills the IKPoints list, which lets a test
// leave out a pose that a state needs.
std::string rider(const char* points) {
  return fmt::format(R"({{"id": "rider", "name": "Rider", "components": [
      {{"type": "Animator", "ikPass": true, "states": [{{"name": "Ride", "loop": true}}]}},
      {{"type": "IKControl", "player": "#rider", "Gun": "#crop", "ikActive": true, "IKPoints": [{}]}}],
    "children": [
      {{"id": "crop", "name": "Crop"}},
      {{"id": "pose0", "name": "Pose0", "position": [0.3, 1, 0.2], "rotation": [0, 10, 0]}},
      {{"id": "pose1", "name": "Pose1", "position": [0, 1.5, 0.6], "rotation": [80, 0, 0]}},
      {{"id": "rh0", "name": "RightGrip0", "position": [0.3, 1, 0.3]}}, {{"id": "lh0", "name": "LeftGrip0", "position": [0.2, 1, 0.1]}},
      {{"id": "rh1", "name": "RightGrip1", "position": [0.1, 1.5, 0.8]}}, {{"id": "lh1", "name": "LeftGrip1", "position": [-0.1, 1.5, 0.5]}}]}})",
                     points);
}

// The place in the list is the number of the state: entry 0 serves the starting state and entry 1
// serves Aiming.
const char* const kTwoPoses = R"({"rightHand": "#rh0", "leftHand": "#lh0", "GunTransform": "#pose0"},
                                 {"rightHand": "#rh1", "leftHand": "#lh1", "GunTransform": "#pose1"})";

TEST(IKControl, SwitchingToAimingPutsTheItemInItsAimingPoseAndTheHandsOnItsGrips) {
  Rig r(rider(kTwoPoses));
  r.world.step();
  auto* ik = r.get<game::IKControl>("Rider");
  auto* animator = r.get<Animator>("Rider");
  // The starting state has to be applied first, otherwise the later match with the second pose
  // would not show a switch.
  EXPECT_EQ(r.at("Rider/Crop").localPosition(), r.at("Rider/Pose0").localPosition());
  EXPECT_EQ(animator->getIKPosition(AvatarIKGoal::RightHand), r.at("Rider/RightGrip0").position());
  // The foot weight is raised too, although the IK points name only hands.
  EXPECT_FLOAT_EQ(animator->getIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
  ik->playerState = game::PlayerState::Aiming;
  r.world.step();
  EXPECT_EQ(ik->ClassNum, 1);
  EXPECT_EQ(r.at("Rider/Crop").localPosition(), r.at("Rider/Pose1").localPosition());
  // Rotations are compared by the angle between them, because rounding, or a quaternion with all
  // its signs flipped, can describe the same turn with different numbers.
  EXPECT_LT(math::angle(r.at("Rider/Crop").localRotation(), r.at("Rider/Pose1").localRotation()), 0.01f);
  EXPECT_EQ(animator->getIKPosition(AvatarIKGoal::RightHand), r.at("Rider/RightGrip1").position());
  EXPECT_EQ(animator->getIKPosition(AvatarIKGoal::LeftHand), r.at("Rider/LeftGrip1").position());
  // Switching the IK off has to bring the weight back to 0; otherwise the hand would stay pinned
  // to the last grip.
  ik->ikActive = false;
  r.world.step();
  EXPECT_FLOAT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
}

// Aiming asks for entry 1 of a list that holds only entry 0. The item keeps its earlier pose, and
// five frames in that state produce a single log line, not one per frame.
TEST(IKControl, AStateWithoutItsIKPointsIsSkippedWithOneLogLine) {
  Rig r(rider(R"({"rightHand": "#rh0", "leftHand": "#lh0", "GunTransform": "#pose0"})"));
  r.world.step();
  r.get<game::IKControl>("Rider")->playerState = game::PlayerState::Aiming;
  r.world.runFrames(5);
  EXPECT_EQ(r.at("Rider/Crop").localPosition(), r.at("Rider/Pose0").localPosition());
  EXPECT_EQ(logLinesWith("IKControl on \"Rider\": no IK points for state 1"), 1u);
}

// The ramp leans 20 degrees about x and the cart hangs above it, untilted. Only the ramp's layer
// varies between the two cases.
std::string cartOnRamp(int rampLayer) {
  return fmt::format(R"({{"name": "Ramp", "layer": {}, "rotation": [-20, 0, 0], "components": [
      {{"type": "BoxCollider", "size": [10, 0.2, 20]}}]}},
    {{"name": "Cart", "position": [0, 1.5, 0], "components": [{{"type": "adjustSlope", "originOffset": [0, 1, 0]}}]}})",
                     rampLayer);
}

TEST(adjustSlope, TiltsTheObjectToTheGroundOnTheDefaultLayerOnly) {
  {
    Rig r(cartOnRamp(0));
    r.world.runFrames(3);
    // The ramp's up vector is the normal of its top face, so a small angle here means that the
    // cart lies along the surface.
    EXPECT_LT(math::angle(r.at("Cart").up(), r.at("Ramp").up()), 0.5f);
    // Tilting must not steer: the cart still heads along +z.
    EXPECT_NEAR(headingOf(r.at("Cart").forward()), 0.0f, 0.01f);
  }
  {
    // On layer 9 the ramp is not taken as ground, so the cart stays exactly upright.
    Rig r(cartOnRamp(9));
    r.world.runFrames(3);
    EXPECT_EQ(r.at("Cart").up(), math::kUp);
  }
}

// L2 has a body but no joint. L1 can still be tied to it, while the link from L2 to L3 is skipped
// with a log line, and the chain goes on without failing. L3 has no next child, so its connected
// body stays null.
TEST(HingeJointConnection, ChainsEachChildToTheNextAndSkipsALinkWithoutItsJoint) {
  Rig r(R"({"name": "Rope", "components": [{"type": "HingeJointConnection"}], "children": [
      {"name": "L0", "components": [{"type": "Rigidbody"}, {"type": "HingeJoint"}]},
      {"name": "L1", "components": [{"type": "Rigidbody"}, {"type": "HingeJoint"}]},
      {"name": "L2", "components": [{"type": "Rigidbody"}]},
      {"name": "L3", "components": [{"type": "Rigidbody"}, {"type": "HingeJoint"}]}]})");
  r.world.step();
  EXPECT_EQ(r.get<HingeJoint>("Rope/L0")->connectedBody.get(), r.get<Rigidbody>("Rope/L1"));
  EXPECT_EQ(r.get<HingeJoint>("Rope/L1")->connectedBody.get(), r.get<Rigidbody>("Rope/L2"));
  EXPECT_EQ(r.get<HingeJoint>("Rope/L3")->connectedBody.get(), nullptr);  // the last keeps its own
  EXPECT_EQ(logLinesWith("HingeJointConnection on \"Rope\": link 2 has no hinge joint"), 1u);
}

}  // namespace

// Pop-in rows, single-object tweens, the show on a pass, spinning and bobbing.

#include "EffectsStage.h"

#include "effects/motion/AnimationScript.h"
#include "effects/motion/SequenceChildActive.h"
#include "effects/motion/SequenceChildDeActive.h"
#include "effects/motion/Tween_Position.h"
#include "effects/motion/Tween_ScaleOnStart.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace {

using namespace effects_test;

// Checks the timing of motion components by stepping a Stage frame by frame and reading scales,
// active flags and counters. For the pop-in rows, an observer on the audio system counts sound
// starts while helpers note when each child's turn comes and compare that with a timetable. The
// gate tests drive a rider through a trigger at chosen game times. Time advances only in steps of
// 0.02 s, so the checks allow for whole frames, and an observer must be removed before it goes out
// of scope.
struct SoundCount final : AudioObserver {
  int starts = 0;
  void soundChanged(const SoundNote& n) override { starts += n.action == SoundAction::Start ? 1 : 0; }
};

// Row starts inactive so that a test picks the moment it begins. The sound does not play on awake,
// so every start counted comes from a pop. EndScale differs from the usual scale of 1 on y alone.
constexpr const char* kRow = R"({"assets": {"clips": [{"name": "Plank", "length": 0.2}]}, "objects": [
    {"id": "plank", "name": "PlankSound", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": "Plank"}]},
    {"name": "Row", "active": false, "components": [
      {"type": "SequenceChildActive", "EndScale": [1, 2, 1], "PlankSound": "#plank"}],
     "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"}]}]})";

// Steps frame by frame for `seconds`, noting the game time of every CurrentCount rise.
std::vector<double> popTimes(Stage& s, double seconds, double since) {
  auto& row = s.component<game::SequenceChildActive>("Row");
  std::vector<double> out;
  // Counting starts from the present value, so pops from before the call are not reported.
  int last = row.CurrentCount;
  const double end = s.world.time().time + seconds;
  // The small margin keeps rounding in the summed game time from adding a frame.
  while (s.world.time().time < end - 1e-9) {
    s.world.step();
    // One entry for every unit of the rise: two children popping in one frame give the same time
    // twice instead of going missing.
    for (; last < row.CurrentCount; ++last) out.push_back(s.world.time().time - since);
    // Also follows the count downwards, so that rises after a reset are noted again.
    last = row.CurrentCount;
  }
  return out;
}

// Each 0.1 s wait ends at the first frame at or after it, so every link may add a frame.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  // Leaves only this helper, not the test that called it; it keeps the loop from indexing past the
  // shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_GE(got[i], want[i] - 1e-6) << "child " << i;
    // The slack adds up along the chain: the first child gets none, while child 3, due at 0.32,
    // may come as late as about 0.38.
    EXPECT_LE(got[i], want[i] + 0.0201 * static_cast<double>(i)) << "child " << i;
  }
}

void expectGrown(Stage& s) {
  for (const char* p : {"Row/P0", "Row/P1", "Row/P2", "Row/P3"}) {
    const Vec3 scale = s.at(p).transform().localScale();
    // A child that had merely returned to a scale of 1 would pass on x and z, so y is the axis to
    // check.
    EXPECT_NEAR(scale.y, 2.0f, kEps) << p;
  }
}

TEST(SequenceChildActive, FourChildrenPopInAt0_01_02_03WithASoundEachAndAgainAfterOffAndOn) {
  Stage s;
  SoundCount sounds;
  // The audio system keeps a pointer to sounds, which is destroyed before the Stage because it is
  // declared after it. Hence the removal at the end of the test.
  s.world.system<AudioSystem>().addObserver(&sounds);
  ASSERT_TRUE(s.build(kRow));
  s.world.run(0.5);
  EXPECT_EQ(s.at("Row/P0").transform().localScale(), Vec3(1.0f)) << "nothing while the row is off";

  double on = s.world.time().time;
  s.at("Row").setActive(true);
  // Switching the row on hides the children at once; no frame has been stepped yet.
  EXPECT_EQ(s.at("Row/P3").transform().localScale(), Vec3(0.0f));
  expectTimes(popTimes(s, 1.0, on), {0.02, 0.12, 0.22, 0.32});
  EXPECT_EQ(sounds.starts, 4);
  expectGrown(s);

  s.at("Row").setActive(false);
  // Switching it off also takes the grown children straight back to zero, ready for the next run.
  EXPECT_EQ(s.at("Row/P0").transform().localScale(), Vec3(0.0f));
  on = s.world.time().time;
  s.at("Row").setActive(true);
  expectTimes(popTimes(s, 1.0, on), {0.02, 0.12, 0.22, 0.32});
  EXPECT_EQ(sounds.starts, 8);
  expectGrown(s);
  s.world.system<AudioSystem>().removeObserver(&sounds);
}

TEST(SequenceChildActive, AQuickOffAndOnStartsOneChainNotTwo) {
  // Off again in the same frame, after 0.04 s when the first pop is due to have happened, and
  // after 0.12 s when the second is about due.
  for (int framesBetween : {0, 2, 6}) {
    SCOPED_TRACE(framesBetween);
    Stage s;
    SoundCount sounds;
    s.world.system<AudioSystem>().addObserver(&sounds);
    ASSERT_TRUE(s.build(kRow));
    s.world.step();
    s.at("Row").setActive(true);
    s.world.runFrames(framesBetween);
    s.at("Row").setActive(false);
    s.at("Row").setActive(true);  // the same frame, or frames after the first chain began
    // Sounds of the cut-off first chain are left out. Were that chain still running, its pops
    // would add to the four expected times and sounds.
    const int before = sounds.starts;
    const double on = s.world.time().time;
    expectTimes(popTimes(s, 1.0, on), {0.02, 0.12, 0.22, 0.32});
    EXPECT_EQ(sounds.starts - before, 4);
    expectGrown(s);
    s.world.system<AudioSystem>().removeObserver(&sounds);
  }
}

TEST(SequenceChildDeActive, ChildrenShrinkFromTheLast025sApart) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [{"name": "Stars", "components": [
      {"type": "SequenceChildDeActive", "StartScale": [2, 2, 2]}],
     "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}]}]})"));
  const char* names[] = {"Stars/S0", "Stars/S1", "Stars/S2"};
  // A value of -1 marks a child that has not begun to shrink.
  double began[3] = {-1, -1, -1};
  for (int frame = 0; frame < 120; ++frame) {
    // The content gives the children no scale, so this relies on StartScale being on them by the
    // end of the first step; otherwise all three would count as begun in that frame.
    s.world.step();
    for (int i = 0; i < 3; ++i)
      if (began[i] < 0 && s.at(names[i]).transform().localScale() != Vec3(2.0f)) began[i] = s.world.time().time;
  }
  EXPECT_LT(began[2], began[1]);
  // The gap is a quarter of a second, give or take a little more than one frame.
  EXPECT_NEAR(began[1] - began[2], 0.25, 0.03);
  EXPECT_NEAR(began[0] - began[1], 0.25, 0.03);
  for (const char* n : names) EXPECT_EQ(s.at(n).transform().localScale(), Vec3(0.0f)) << n;
}

TEST(PopIn, AnObjectWithoutChildrenDoesNothing) {
  for (const char* type : {"SequenceChildActive", "SequenceChildDeActive", "SerialSize_Tween"}) {
    SCOPED_TRACE(type);
    Stage s;
    ASSERT_TRUE(s.build(std::string(R"({"objects": [{"name": "Lone", "components": [{"type": ")") + type + "\"}]}]}"));
    s.world.run(1.0);
    // No tween may be left running, not even an endless one that leaves the scale alone.
    EXPECT_EQ(s.world.system<TweenSystem>().activeCount(), 0u);
    EXPECT_EQ(s.at("Lone").transform().localScale(), Vec3(1.0f));
  }
}

TEST(SerialSize_Tween, ChildrenGrowToFullSizeOneAfterAnotherAndThoseBeforeCurrentCountStayHidden) {
  Stage s;
  // A CurrentCount of 1 makes the row begin with B; A, at index 0, is hidden but never grown.
  ASSERT_TRUE(s.build(R"({"objects": [{"name": "Row", "components": [{"type": "SerialSize_Tween", "CurrentCount": 1}],
     "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})"));
  s.world.run(1.0);
  EXPECT_EQ(s.at("Row/A").transform().localScale(), Vec3(0.0f));
  EXPECT_EQ(s.at("Row/B").transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(s.at("Row/C").transform().localScale(), Vec3(1.0f));
}

TEST(ScaleOnEnableAndTween_Position, GrowOnceOrStretchUntilStopped) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [{"name": "Coin", "components": [{"type": "ScaleOnEnable"}]},
      {"name": "Sign", "components": [{"type": "Tween_Position"}]}]})"));
  s.world.step();
  EXPECT_EQ(s.at("Coin").transform().localScale(), Vec3(0.0f));
  s.world.run(1.1);
  EXPECT_EQ(s.at("Coin").transform().localScale(), Vec3(1.0f));

  auto& sign = s.component<game::Tween_Position>("Sign");
  sign.StartTweening();
  s.world.run(3.3);
  EXPECT_EQ(s.world.system<TweenSystem>().activeCount(), 1u) << "it loops without end";
  sign.StopTweening();
  // Taken right after the stop, at whatever scale the loop had reached, to show below that the
  // object neither moves on nor snaps back.
  const Vec3 stopped = s.at("Sign").transform().localScale();
  s.world.run(0.5);
  EXPECT_EQ(s.world.system<TweenSystem>().activeCount(), 0u);
  EXPECT_EQ(s.at("Sign").transform().localScale(), stopped);
}

// A gate with a trigger, a hidden Punk and a rider that starts at the origin, well clear of the
// gate's box, which spans z from 9 to 11. The constructor uses EXPECT because a fatal assertion
// cannot return from a constructor.
struct Pass {
  Stage s;
  GameObject* rider = nullptr;
  Pass() {
    EXPECT_TRUE(s.build(R"({"objects": [
        {"name": "Gate", "position": [0, 0, 10], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Tween_ScaleOnStart", "Punk": "#punk"}]},
        {"id": "punk", "name": "Punk", "active": false},
        {"name": "Rider", "tag": "Player", "components": [{"type": "SphereCollider", "radius": 0.3, "moving": true}]}]})"));
    rider = &s.at("Rider");
  }
  // Rides through the gate: in for a step, then out again.
  void through() {
    // Each position needs its own step: without the one inside the gate the trigger would never
    // see the rider, and without the one outside a later pass would not be a new entry.
    rider->transform().setPosition(Vec3(0, 0, 10));
    s.world.step();
    rider->transform().setPosition(Vec3(0, 0, 0));
    s.world.step();
  }
  // Runs to a game time counted from the start of the world, not for a duration; a time already
  // past steps nothing.
  void until(double t) {
    while (s.world.time().time < t - 1e-9) s.world.step();
  }
  bool shown() { return s.at("Punk").activeSelf(); }
};

TEST(Tween_ScaleOnStart, APassShowsPunkFor3sAndPassesInThe10sAfterAreIgnored) {
  Pass p;
  p.through();
  EXPECT_TRUE(p.shown());
  // The pass came in the first frame, so the show lasts from about 0.02 to 3.02 s; 2.9 and 3.1 lie
  // on either side of its end.
  p.until(2.9);
  EXPECT_TRUE(p.shown());
  p.until(3.1);
  EXPECT_FALSE(p.shown());
  p.until(5.0);
  p.through();
  EXPECT_FALSE(p.shown()) << "ignored";
  // The 3 s show and the 10 s after it end at about 13.02 s, so a pass at 13.5 s counts again.
  p.until(13.5);
  p.through();
  EXPECT_TRUE(p.shown());
}

TEST(Tween_ScaleOnStart, SwitchedOffDuringTheShowItHidesPunkAndPlaysAgainOnTheNextPass) {
  Pass p;
  p.through();
  p.until(1.0);
  p.s.at("Gate").setActive(false);
  EXPECT_FALSE(p.shown());
  // If this stayed set, the next pass would be ignored as one made during a show.
  EXPECT_FALSE(p.s.component<game::Tween_ScaleOnStart>("Gate").IsPlaying);
  p.s.at("Gate").setActive(true);
  // Well inside the 13 s in which a pass would be ignored had the gate not been switched off.
  p.until(2.0);
  p.through();
  EXPECT_TRUE(p.shown());
  // The second show began at about 2.02 s and so ends near 5.02 s.
  p.until(5.2);
  EXPECT_FALSE(p.shown()) << "the new show runs its own 3 s";
}

TEST(AnimationScript, BobsUpForFloatRateThenDownAndSpinsAndBreathes) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [{"name": "Pickup", "components": [{"type": "AnimationScript",
      "isAnimated": true, "isRotating": true, "isFloating": true, "isScaling": true,
      "rotationAngle": [0, 1, 0], "rotationSpeed": 90, "floatSpeed": 0.01, "floatRate": 1,
      "startScale": [1, 1, 1], "endScale": [2, 2, 2], "scaleSpeed": 50, "scaleRate": 1}]},
      {"name": "Spinner", "components": [{"type": "csRotate", "YRotateSpeed": 2}]}]})"));
  GameObject& pickup = s.at("Pickup");
  s.world.runFrames(50);
  // floatSpeed is a distance per frame: 50 x 0.01 = 0.5. The rotation below goes by seconds
  // instead: 90 degrees a second for 1 s.
  EXPECT_NEAR(pickup.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(pickup.transform().localEulerAngles().y, 90.0f, 2.0f);
  EXPECT_NEAR(pickup.transform().localScale().x, 2.0f, 0.01f);
  s.world.runFrames(50);
  // The second leg of 1 s undoes the first, for height and scale alike.
  EXPECT_NEAR(pickup.transform().position().y, 0.0f, 0.03f);
  EXPECT_NEAR(pickup.transform().localScale().x, 1.0f, 0.01f);
  EXPECT_NEAR(s.at("Spinner").transform().localEulerAngles().y, 200.0f, 0.01f) << "2 degrees a frame";
}

}  // namespace

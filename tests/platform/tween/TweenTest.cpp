/*
 * Drives tweens through simulated time and checks the values they write, the moments their actions
 * run and how they end. The tests create tweens on a TweenSystem, advance the world with step() or
 * run(), then compare the target with a value worked out from the elapsed time. Tweens end by
 * finishing, by being killed or by losing their target, and the tests pin down which of these may
 * run the completion action. A table at the end checks the easing curves without a world.
 */
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

using namespace platform;

namespace {

// A bare component to animate: being a component, it can serve as a tween target that is destroyed
// along with its object.
struct Value : Behaviour {
  float v = 0.0f;
};

struct TweenWorld {
  World world;
  Value* value = world.createObject("o")->addComponent<Value>();
  // Tweens value->v from whatever it holds at the first update to the given end. The same
  // component is passed as the target, which is what lets kill(w.value) and the object's
  // destruction find the tween. The lambdas copy the pointer, so they do not depend on this call's
  // locals.
  Tween fade(float to, float duration) {
    Value* t = value;
    return world.system<TweenSystem>().to<float>(
        t, [t] { return t->v; }, [t](float x) { t->v = x; }, to, duration);
  }
};

TEST(Tween, StartValueCapturedAndStartActionAtFirstUpdate) {
  TweenWorld w;
  int started = 0;
  w.fade(1.0f, 1.0f).setEase(Ease::Linear).onStart([&] { ++started; });
  w.value->v = 0.5f;  // changed before the first update: that is the start value
  EXPECT_EQ(started, 0);
  w.world.step();
  EXPECT_EQ(started, 1);
  // Together with the step above this makes exactly 0.5 s, so the value is 0.5 + (1.0 - 0.5) * 0.5
  // = 0.75.
  w.world.run(0.5 - 1.0 / 60.0);
  EXPECT_NEAR(w.value->v, 0.75f, 1e-3);
  w.world.run(1.0);
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(w.value->v, 1.0f);
}

TEST(Tween, CompletionAfterFinalValueAndChainedTweenStartsThatFrame) {
  TweenWorld w;
  float atComplete = -1.0f;
  bool secondStarted = false;
  double secondStart = 0.0;
  w.fade(1.0f, 1.0f).onComplete([&] {
    atComplete = w.value->v;
    // Created from inside the completion action, so the system has to cope with a new tween while
    // it is updating. It must start at 1.0 s, not one frame later.
    w.fade(0.0f, 1.0f).onStart([&] {
      secondStarted = true;
      secondStart = w.world.time().time;
    });
  });
  w.world.run(1.0);
  EXPECT_FLOAT_EQ(atComplete, 1.0f);
  EXPECT_TRUE(secondStarted);
  EXPECT_NEAR(secondStart, 1.0, 1e-6);
  w.world.run(1.0);
  EXPECT_FLOAT_EQ(w.value->v, 0.0f);
}

// Tracks live in the tweens' own slots when small and on the heap when not; either
// way their captures are kept through the table's moves and released exactly once,
// when the tween ends or is killed, including while other tweens come and go.
TEST(Tween, TrackCapturesAreReleasedOnceWhetherHeldInPlaceOrOnTheHeap) {
  TweenWorld w;
  auto small = std::make_shared<int>(0);
  auto large = std::make_shared<std::array<float, 32>>();
  Value* t = w.value;
  auto& tweens = w.world.system<TweenSystem>();
  tweens.to<float>(t, [t, small] { return t->v; }, [t, small](float x) { t->v = x; }, 1.0f, 0.5f);
  // Reads one element and writes another, so the tween never feeds on its own output and element
  // 31 shows the final value.
  tweens.to<float>(t, [t, large] { return (*large)[0] + t->v; },
                   [t, large](float x) { (*large)[31] = x; }, 2.0f, 1.0f);
  Tween killed = tweens.to<float>(t, [t, small] { return t->v; }, [small](float) {}, 3.0f, 5.0f);
  // One count belongs to the local pointer and each getter or setter that captured it adds one: 1
  // + 2 + 2 = 5 for small, 1 + 2 = 3 for large.
  EXPECT_EQ(small.use_count(), 5);
  EXPECT_EQ(large.use_count(), 3);
  // Durations run from 0 to 0.19 s, so these tweens end in different frames. They capture neither
  // shared pointer and so leave the counts alone.
  for (int i = 0; i < 20; ++i) w.fade(0.0f, 0.01f * static_cast<float>(i));  // churn the table
  w.world.step();
  killed.kill();
  // The kill gives back two counts at once, without waiting for a frame.
  EXPECT_EQ(small.use_count(), 3);
  // Takes the total past 0.5 s but not past 1.0 s: the first tween is gone, the one holding large
  // still runs.
  w.world.run(0.6);
  EXPECT_EQ(small.use_count(), 1);
  EXPECT_EQ(large.use_count(), 3);
  w.world.run(0.5);
  EXPECT_EQ(large.use_count(), 1);
  EXPECT_FLOAT_EQ((*large)[31], 2.0f);
}

TEST(Tween, TwoTweensOnOneValueBothApplyTheLaterWins) {
  TweenWorld w;
  w.fade(1.0f, 1.0f).setEase(Ease::Linear);
  w.fade(-1.0f, 1.0f).setEase(Ease::Linear);
  w.world.run(0.5);
  // The tweens pull towards 1 and -1. If their effects were added up the value would sit near 0;
  // the later one writing last leaves it clearly negative.
  EXPECT_LT(w.value->v, 0.0f);
  EXPECT_EQ(w.world.system<TweenSystem>().activeCount(), 2u);
}

TEST(Tween, FrozenAtTimeScaleZero) {
  TweenWorld w;
  w.fade(1.0f, 1.0f).setEase(Ease::Linear);
  w.world.run(0.5);
  const float held = w.value->v;
  w.world.setTimeScale(0.0f);
  // Longer than the half second the tween has left, so it would finish here if it counted unscaled
  // time.
  w.world.run(2.0);
  EXPECT_FLOAT_EQ(w.value->v, held);
  w.world.setTimeScale(1.0f);
  // 0.5 s before the freeze plus 0.6 s now passes the duration of 1.0 s.
  w.world.run(0.6);
  EXPECT_FLOAT_EQ(w.value->v, 1.0f);
}

TEST(Tween, KillRunsNoActionAndLeavesTheValue) {
  TweenWorld w;
  bool completed = false;
  w.fade(1.0f, 1.0f).onComplete([&] { completed = true; });
  w.world.run(0.5);
  const float held = w.value->v;
  // Kills by target and returns how many tweens were ended.
  EXPECT_EQ(w.world.system<TweenSystem>().kill(w.value), 1);
  w.world.run(1.0);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(w.value->v, held);
}

TEST(Tween, DestroyedTargetDropsSilently) {
  TweenWorld w;
  bool completed = false;
  w.fade(1.0f, 1.0f).onComplete([&] { completed = true; });
  w.world.run(0.2);
  // The setter holds a plain pointer to the component, so the tween must go with its target. From
  // here on w.value must not be read.
  w.world.destroy(&w.value->gameObject());
  w.world.run(2.0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(w.world.system<TweenSystem>().activeCount(), 0u);
}

TEST(Tween, LoopsRestartAndCount) {
  TweenWorld w;
  int done = 0;
  // Three loops of 0.5 s last 1.5 s. The completion action belongs to the whole series, so it runs
  // once and not per loop.
  w.fade(1.0f, 0.5f).setEase(Ease::Linear).setLoops(3).onComplete([&] { ++done; });
  w.world.run(0.75);
  EXPECT_NEAR(w.value->v, 0.5f, 0.02f);  // halfway through the second loop
  w.world.run(1.0);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(w.value->v, 1.0f);

  TweenWorld inf;
  inf.fade(1.0f, 0.5f).setLoops(-1);
  // Twenty loop lengths pass and the tween is still active: a count of -1 has no end.
  inf.world.run(10.0);
  EXPECT_EQ(inf.world.system<TweenSystem>().activeCount(), 1u);
}

TEST(Tween, RotationTakesTheShortestWay) {
  World world;
  GameObject* o = world.createObject("o");
  // From 350 to 10 degrees the short way is 20 degrees through 0, which puts the halfway point at
  // 0; the long way would pass 180. The angle may read as just above 0 or just below 360, so both
  // are accepted.
  o->transform().setRotation(math::euler(0, 350, 0));
  world.system<TweenSystem>().rotate(*o, math::euler(0, 10, 0), 1.0f).setEase(Ease::Linear);
  world.run(0.5);
  const float y = o->transform().eulerAngles().y;
  EXPECT_TRUE(std::fabs(y - 0.0f) < 0.5f || std::fabs(y - 360.0f) < 0.5f) << y;
}

TEST(Tween, MoveScalesAndDelays) {
  World world;
  GameObject* o = world.createObject("o");
  world.system<TweenSystem>().move(*o, Vec3(10, 0, 0), 1.0f).setEase(Ease::Linear).setDelay(1.0f);
  world.run(1.0);
  EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-4);
  world.run(0.5);
  // The delay used up the first second, so half the move is done. The tolerance of 0.2 is a little
  // more than one frame of travel, 10 / 60.
  EXPECT_NEAR(o->transform().position().x, 5.0f, 0.2f);
  world.system<TweenSystem>().scale(*o, Vec3(2.0f), 0.5f);
  world.run(1.0);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 2.0f);
}

// Reference values of the standard easing equations.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, MatchReferenceEquations) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-4) << "t=" << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EaseCurves,
    ::testing::Values(EaseCase{Ease::Linear, 0.0f, 0.0f}, EaseCase{Ease::Linear, 0.3f, 0.3f},
                      EaseCase{Ease::OutQuad, 0.25f, 0.4375f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::OutQuad, 1.0f, 1.0f}, EaseCase{Ease::InElastic, 0.0f, 0.0f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f},
                      EaseCase{Ease::InElastic, 0.8f, -0.125f},
                      EaseCase{Ease::InElastic, 0.9f, -0.25f},
                      EaseCase{Ease::InElastic, 0.95f, 0.3535534f},
                      EaseCase{Ease::InElastic, 1.0f, 1.0f},
                      EaseCase{Ease::InOutElastic, 0.25f, 0.0119495f},
                      EaseCase{Ease::InOutElastic, 0.5f, 0.5f},
                      EaseCase{Ease::InOutElastic, 0.75f, 0.9880505f},
                      EaseCase{Ease::InOutElastic, 1.0f, 1.0f}));

}  // namespace

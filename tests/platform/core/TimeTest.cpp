/*
 * Steps a world by hand and compares its clocks: game time, which is capped, scaled and can stand
 * still, and real time, which keeps running. Components on an object in that world count the fixed
 * updates and record the pause calls.
 */
#include "platform/core/Fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Time, DeltaCappedAndScaledFixedStepsFromScaledTime) {
  World world;
  auto* r = world.createObject("a")->addComponent<fixtures::Recorder>();
  world.step(1.0f);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.333f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.333f);
  EXPECT_EQ(r->fixedUpdates, 16);  // 0.333 / 0.02
  world.setTimeScale(0.5f);
  world.step(0.1f);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
  world.setTimeScale(-3.0f);
  EXPECT_EQ(world.timeScale(), 0.0f);
  world.setTimeScale(500.0f);
  EXPECT_EQ(world.timeScale(), 100.0f);
  world.setTimeScale(0.0f);
  const int before = r->fixedUpdates;
  const double gameTime = world.time().time;
  world.run(1.0);
  EXPECT_EQ(r->fixedUpdates, before);
  EXPECT_EQ(world.time().time, gameTime);
  // The three calls add 1.0 + 0.1 + 1.0 = 2.1 real seconds; with the first step counted at its
  // capped 0.333 the sum would be 1.433 and fail.
  EXPECT_GT(world.time().realtime, 2.0);
}

TEST(Time, CoveredAppRunsNoFrameWhileRealTimePasses) {
  struct Pauser : Behaviour {
    std::vector<bool> pauses;
    void onApplicationPause(bool p) override { pauses.push_back(p); }
  };
  World world;
  auto* p = world.createObject("a")->addComponent<Pauser>();
  world.run(0.5);
  const double gameTime = world.time().time;
  const auto frames = world.time().frameCount;
  world.setAppCovered(true);
  world.run(2.0);
  EXPECT_EQ(world.time().time, gameTime);
  EXPECT_EQ(world.time().frameCount, frames);
  world.setAppCovered(false);
  world.step();
  EXPECT_GT(world.time().time, gameTime);
  // 0.5 s uncovered, 2.0 s covered, then one default frame.
  EXPECT_NEAR(world.time().realtime, 2.5 + static_cast<double>(kFrame), 1e-4);
  EXPECT_EQ(p->pauses, (std::vector<bool>{true, false}));
}

}  // namespace

// Handles to ended sequences, calls and tweens stay stale after their slot is reused:
// acting on one leaves the newer entry in that slot alone. And the table under them
// keeps the firing order: due time, then scheduling order.

#include "platform/core/World.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Owner : Behaviour {
  std::vector<std::string> log;
  float v = 0.0f;
  Sequence once(std::string name) {
    co_await wait(0.1f);
    log.push_back(name);
  }
};

struct Fixture {
  World world;
  Owner* owner = world.createObject("o")->addComponent<Owner>();
};

TEST(StaleHandle, StoppingAnEndedSequenceLeavesItsSlotsNewOwnerRunning) {
  Fixture f;
  const SequenceId old = f.owner->startSequence(f.owner->once("old"));
  f.owner->stopSequence(old);
  const SequenceId reused = f.owner->startSequence(f.owner->once("new"));
  ASSERT_EQ(reused.slot, old.slot);  // the freed slot is taken again
  f.owner->stopSequence(old);
  EXPECT_FALSE(f.world.scheduler().isRunning(old));
  EXPECT_TRUE(f.world.scheduler().isRunning(reused));
  f.world.run(0.5);
  EXPECT_EQ(f.owner->log, std::vector<std::string>{"new"});
}

TEST(StaleHandle, CancellingAFiredCallLeavesItsSlotsNewCall) {
  Fixture f;
  int first = 0;
  int second = 0;
  const InvokeId old = f.owner->invoke(0.0f, [&] { ++first; });
  f.world.step();
  ASSERT_EQ(first, 1);
  const InvokeId reused = f.owner->invoke(0.2f, [&] { ++second; });
  ASSERT_EQ(reused.slot, old.slot);
  f.owner->cancelInvoke(old);
  EXPECT_TRUE(f.owner->isInvoking());
  f.world.run(0.5);
  EXPECT_EQ(second, 1);
}

TEST(StaleHandle, AKilledTweensHandleDoesNotReachTheNextTweenInItsSlot) {
  Fixture f;
  Owner* o = f.owner;
  auto& tweens = f.world.system<TweenSystem>();
  auto make = [&] {
    return tweens.to<float>(o, [o] { return o->v; }, [o](float x) { o->v = x; }, 1.0f, 1.0f);
  };
  Tween old = make();
  old.kill();
  Tween reused = make().setEase(Ease::Linear);
  old.setDelay(5.0f);
  old.kill();
  EXPECT_FALSE(old.isActive());
  EXPECT_TRUE(reused.isActive());
  f.world.run(0.5);
  EXPECT_NEAR(o->v, 0.5f, 0.02f);
}

TEST(SchedulerOrder, DueCallsFireByTimeThenSchedulingOrderIncludingOnesScheduledInside) {
  Fixture f;
  std::vector<std::string> order;
  f.owner->invoke(0.2f, [&] { order.push_back("b 0.2"); });
  f.owner->invoke(0.1f, [&] {
    order.push_back("a 0.1");
    // Due at once, but scheduled after the others: after those due as early.
    f.owner->invoke(0.0f, [&] { order.push_back("d inside"); });
  });
  f.owner->invoke(0.2f, [&] { order.push_back("c 0.2"); });
  // Due in the same pass as the one it cancels, and fired first.
  InvokeId dropped;
  f.owner->invoke(0.2f, [&] { f.owner->cancelInvoke(dropped); });
  dropped = f.owner->invoke(0.2f, [&] { order.push_back("never"); });
  f.world.run(0.5);
  const std::vector<std::string> expected = {"a 0.1", "d inside", "b 0.2", "c 0.2"};
  EXPECT_EQ(order, expected);
}

}  // namespace

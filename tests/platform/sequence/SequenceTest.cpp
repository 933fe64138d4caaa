#include "platform/core/Fixtures.h"

#include "platform/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

class Stepper : public Behaviour {
 public:
  std::vector<std::string> log;
  Sequence waits(float seconds) {
    log.push_back("begin");
    co_await wait(seconds);
    log.push_back("after wait");
  }
  Sequence frames() {
    log.push_back("f0");
    co_await nextFrame();
    log.push_back("f1");
    co_await nextFrame();
    log.push_back("f2");
  }
  Sequence realtime(float seconds) {
    co_await waitRealtime(seconds);
    log.push_back("real");
  }
  Sequence forever(float period) {
    for (;;) {
      co_await wait(period);
      log.push_back("tick");
    }
  }
  Sequence until(const bool* flag) {
    co_await waitUntil([flag] { return *flag; });
    log.push_back("until");
  }
  Sequence fixed() {
    co_await nextFixedStep();
    log.push_back("fixed");
  }
};

struct SeqWorld {
  World world;
  Stepper* s = world.createObject("o")->addComponent<Stepper>();
};

TEST(Sequence, CodeBeforeFirstWaitRunsInsideTheStartCall) {
  SeqWorld w;
  w.s->startSequence(w.s->waits(1.0f));
  EXPECT_EQ(w.s->log, (std::vector<std::string>{"begin"}));
}

TEST(Sequence, WaitZeroAndNextFrameResumeInTheNextFrameNeverTheSame) {
  SeqWorld w;
  w.s->startSequence(w.s->waits(0.0f));
  w.s->startSequence(w.s->frames());
  EXPECT_EQ(w.s->log.size(), 2u);
  w.world.step();
  EXPECT_EQ(w.s->log, (std::vector<std::string>{"begin", "f0", "after wait", "f1"}));
  w.world.step();
  EXPECT_EQ(w.s->log.back(), "f2");
}

TEST(Sequence, WaitStartedInUpdateResumesNextFrameEvenWhenZero) {
  World world;
  auto* s = world.createObject("o")->addComponent<Stepper>();
  auto* r = world.createObject("r")->addComponent<fixtures::Recorder>();
  int frame = 0;
  r->whenUpdated = [&](fixtures::Recorder&) {
    if (++frame == 1) s->startSequence(s->waits(0.0f));
  };
  world.step();
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
  world.step();
  EXPECT_EQ(s->log.back(), "after wait");
}

TEST(Sequence, ResumesInTheFirstFrameAtOrAfterTheWait) {
  SeqWorld w;
  w.s->startSequence(w.s->waits(0.5f));
  int frames = 0;
  while (w.s->log.size() < 2 && frames < 100) {
    w.world.step();
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 30 frames of 1/60 s make 0.5 s
}

TEST(Sequence, DiesOnDeactivationButNotOnDisable) {
  SeqWorld w;
  w.s->startSequence(w.s->forever(0.1f));
  w.s->setEnabled(false);
  w.world.run(0.35);
  EXPECT_EQ(w.s->log.size(), 3u);
  w.s->gameObject().setActive(false);
  w.s->gameObject().setActive(true);
  w.world.run(1.0);
  EXPECT_EQ(w.s->log.size(), 3u);
  EXPECT_EQ(w.world.scheduler().liveSequences(), 0u);
}

TEST(Sequence, StartingOnAnInactiveObjectDoesNothing) {
  SeqWorld w;
  w.s->gameObject().setActive(false);
  EXPECT_FALSE(w.s->startSequence(w.s->waits(0.1f)));
  EXPECT_TRUE(w.s->log.empty());
}

TEST(Sequence, DiesWithItsObject) {
  SeqWorld w;
  w.s->startSequence(w.s->forever(0.1f));
  w.world.destroy(&w.s->gameObject());
  w.world.step();
  EXPECT_EQ(w.world.scheduler().liveSequences(), 0u);
  w.world.run(1.0);  // nothing resumes into the freed behaviour
}

TEST(Sequence, DeactivatingItsOwnObjectFromInsideStopsIt) {
  class SelfOff : public Behaviour {
   public:
    int after = 0;
    Sequence run() {
      co_await wait(0.1f);
      gameObject().setActive(false);
      co_await wait(0.1f);
      ++after;
    }
  };
  World world;
  auto* b = world.createObject("o")->addComponent<SelfOff>();
  b->startSequence(b->run());
  world.run(1.0);
  EXPECT_EQ(b->after, 0);
  EXPECT_EQ(world.scheduler().liveSequences(), 0u);
}

TEST(Sequence, TimeScaleZeroFreezesScaledWaitsButNotRealtimeWaits) {
  SeqWorld w;
  w.s->startSequence(w.s->waits(0.2f));
  w.s->startSequence(w.s->realtime(0.2f));
  w.s->startSequence(w.s->fixed());
  w.world.setTimeScale(0.0f);
  w.world.run(1.0);
  EXPECT_EQ(w.s->log, (std::vector<std::string>{"begin", "real"}));
  w.world.setTimeScale(1.0f);
  w.world.run(0.25);
  EXPECT_EQ(w.s->log, (std::vector<std::string>{"begin", "real", "fixed", "after wait"}));
}

TEST(Sequence, WaitUntilChecksFromTheNextFrame) {
  SeqWorld w;
  bool flag = true;
  w.s->startSequence(w.s->until(&flag));
  EXPECT_TRUE(w.s->log.empty());
  w.world.step();
  EXPECT_EQ(w.s->log, (std::vector<std::string>{"until"}));
}

TEST(Sequence, StopById) {
  SeqWorld w;
  SequenceId id = w.s->startSequence(w.s->forever(0.1f));
  EXPECT_TRUE(w.world.scheduler().isRunning(id));
  w.s->stopSequence(id);
  EXPECT_FALSE(w.world.scheduler().isRunning(id));
  w.world.run(0.5);
  EXPECT_TRUE(w.s->log.empty());
}

TEST(Deferred, SurviveDeactivationAndDisableDieWithTheObject) {
  World world;
  auto* r = world.createObject("o")->addComponent<fixtures::Recorder>();
  int calls = 0;
  r->invoke(0.5f, [&] { ++calls; });
  r->setEnabled(false);
  r->gameObject().setActive(false);
  world.run(0.6);
  EXPECT_EQ(calls, 1);

  r->invoke(0.5f, [&] { ++calls; });
  world.destroy(&r->gameObject());
  world.run(1.0);
  EXPECT_EQ(calls, 1);
}

TEST(Deferred, RepeatingKeepsCadenceAndCancelAffectsOnlyThatComponent) {
  World world;
  auto* a = world.createObject("a")->addComponent<fixtures::Recorder>();
  auto* b = world.createObject("b")->addComponent<fixtures::Recorder>();
  int na = 0, nb = 0;
  a->invokeRepeating(0.1f, 0.2f, [&] { ++na; });
  b->invokeRepeating(0.1f, 0.2f, [&] { ++nb; });
  world.run(1.0);  // at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(na, 5);
  a->cancelInvokes();
  EXPECT_FALSE(a->isInvoking());
  EXPECT_TRUE(b->isInvoking());
  world.run(1.0);
  EXPECT_EQ(na, 5);
  EXPECT_EQ(nb, 10);
}

TEST(Deferred, FrozenAtTimeScaleZeroAndCancellableFromInside) {
  World world;
  auto* a = world.createObject("a")->addComponent<fixtures::Recorder>();
  int n = 0;
  a->invokeRepeating(0.0f, 0.1f, [&] {
    if (++n == 3) a->cancelInvokes();
  });
  world.setTimeScale(0.0f);
  world.run(1.0);
  EXPECT_EQ(n, 1);  // the first one was due at once
  world.setTimeScale(1.0f);
  world.run(1.0);
  EXPECT_EQ(n, 3);
}

// Calls and waits over near and far times (past the scheduler's near horizon), with
// many at equal times: they fire by time, then in the order they were scheduled, each
// in the first frame at or after its time.
TEST(DeferredOrder, ByTimeThenSchedulingOrderNearAndFar) {
  World world;
  world.setRealDelta(0.25f);  // whole frames at exact binary times
  auto* a = world.createObject("a")->addComponent<fixtures::Recorder>();
  const float delays[] = {0.5f, 0.0f, 0.5f, 0.0078125f, 0.015625f, 40.0f, 0.5f,
                          300.0f, 0.0f, 40.0f, 0.015625f, 299.75f, 3.0f, 0.5f};
  struct Fired {
    std::size_t index;
    double at;
  };
  std::vector<Fired> fired;
  std::vector<std::size_t> expected;
  for (int round = 0; round < 50; ++round)
    for (float d : delays) {
      const std::size_t index = expected.size();
      expected.push_back(index);
      a->invoke(d, [&fired, &world, index] { fired.push_back({index, world.time().time}); });
    }
  const std::size_t per = std::size(delays);
  std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
    return delays[x % per] < delays[y % per];
  });
  world.run(301.0);
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < fired.size(); ++i) {
    ASSERT_EQ(fired[i].index, expected[i]) << "at " << i;
    const double due = delays[fired[i].index % per];
    // Never the frame of scheduling; otherwise the first frame at or after the time.
    EXPECT_GE(fired[i].at, std::max(due, 0.25));
    EXPECT_LT(fired[i].at, std::max(due, 0.0) + 0.25 + 1e-9);
  }
}

TEST(DeferredOrder, CallsScheduledFromInsideWaitForTheNextFrameInTheirOrder) {
  World world;
  auto* a = world.createObject("a")->addComponent<fixtures::Recorder>();
  std::vector<std::string> log;
  std::uint64_t firstFrame = 0;
  a->invoke(0.5f, [&] {
    log.push_back("first");
    firstFrame = world.time().frameCount;
    a->invoke(0.0f, [&] { log.push_back("inner 1"); });
    a->invoke(0.0f, [&] {
      log.push_back("inner 2");
      EXPECT_EQ(world.time().frameCount, firstFrame + 1);
    });
  });
  a->invoke(0.5f, [&] { log.push_back("second"); });
  world.run(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "inner 1", "inner 2"}));
}

TEST(DeferredOrder, CancelledWhileFiringNeverFiresNorDoesAReusedSlot) {
  World world;
  world.setRealDelta(0.25f);
  auto* a = world.createObject("a")->addComponent<fixtures::Recorder>();
  std::vector<std::string> log;
  InvokeId same, later, repeat;
  a->invoke(0.5f, [&] {
    log.push_back("canceller");
    a->cancelInvoke(same);
    a->cancelInvoke(later);
    // The freed slot is taken at once; the cancelled entry still due now must not fire it.
    a->invoke(0.0f, [&] { log.push_back("replacement"); });
  });
  same = a->invoke(0.5f, [&] { log.push_back("same time"); });
  later = a->invoke(0.75f, [&] { log.push_back("later"); });
  int ticks = 0;
  repeat = a->invokeRepeating(0.5f, 0.0f, [&] {
    log.push_back("repeat");
    if (++ticks == 2) a->cancelInvoke(repeat);
  });
  world.run(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"canceller", "repeat", "replacement", "repeat"}));
  EXPECT_FALSE(a->isInvoking());
}


// The calls' contract checked against a model over thousands of frames: each call fires
// in the first frame after the one it was scheduled in whose time has reached its own,
// and a frame's calls fire by time, then by scheduling order. Calls are scheduled,
// repeated and cancelled (one by one, by stale handles whose slots hold newer calls, and
// by owner) from outside and from inside calls, so slots are freed and reused in mixed
// orders and buckets fill out of order, whole and in part, near and past the horizon.
TEST(DeferredOrder, MatchesTheContractUnderMixedSchedulingCancellingAndSlotReuse) {
  for (const float delta : {1.0f / 128.0f, std::nextafter(1.0f / 64.0f, 0.0f), 0.05f, 0.25f}) {
    SCOPED_TRACE(delta);
    World world;
    fixtures::Recorder* owners[] = {world.createObject("a")->addComponent<fixtures::Recorder>(),
                                    world.createObject("b")->addComponent<fixtures::Recorder>()};
    struct Call {
      double when;
      std::uint64_t seq;
      std::uint64_t frame;  // scheduled in
      int owner;
      double rate;  // < 0: once
      bool live;
      InvokeId id;
    };
    std::vector<Call> calls;
    std::uint64_t seq = 0;
    std::uint32_t rng = 0x2545F491u;
    auto pick = [&rng](std::uint32_t n) {
      rng = rng * 1664525u + 1013904223u;
      return (rng >> 8) % n;
    };
    std::string failure;
    std::uint64_t listFrame = ~std::uint64_t{0};
    std::vector<std::size_t> due;  // the current frame's expected calls, in firing order
    std::size_t next = 0;
    std::size_t firings = 0;

    auto dueNow = [&] {
      const double limit = world.time().time + 1e-9;
      std::vector<std::size_t> list;
      for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].live && calls[i].frame < world.time().frameCount && calls[i].when <= limit)
          list.push_back(i);
      std::sort(list.begin(), list.end(), [&](std::size_t x, std::size_t y) {
        return calls[x].when != calls[y].when ? calls[x].when < calls[y].when
                                              : calls[x].seq < calls[y].seq;
      });
      return list;
    };
    auto cancelOwner = [&](int owner) {
      owners[owner]->cancelInvokes();
      for (Call& c : calls)
        if (c.owner == owner) c.live = false;
    };
    auto cancelAny = [&] {
      if (calls.empty()) return;
      Call& c = calls[pick(static_cast<std::uint32_t>(calls.size()))];
      owners[c.owner]->cancelInvoke(c.id);  // often a spent handle
      c.live = false;
    };
    std::function<void()> schedule;
    auto fire = [&](std::size_t index) {
      if (!failure.empty()) return;
      if (listFrame != world.time().frameCount) {
        listFrame = world.time().frameCount;
        due = dueNow();  // nothing has run in this frame yet: the frame's starting state
        next = 0;
      }
      while (next < due.size() && !calls[due[next]].live) ++next;
      if (next == due.size() || due[next] != index) {
        std::ostringstream out;
        out << "frame " << world.time().frameCount << ": call " << index << " fired, expected "
            << (next == due.size() ? std::string("none") : std::to_string(due[next]));
        failure = out.str();
        return;
      }
      ++next;
      ++firings;
      const std::uint32_t act = pick(16);
      if (act < 3) schedule();
      if (act == 3 || act == 4) cancelAny();
      if (act == 5 && pick(8) == 0) cancelOwner(static_cast<int>(pick(2)));
      Call& c = calls[index];
      if (c.rate < 0.0) {
        c.live = false;
      } else if (c.live) {  // rescheduled once its call has returned
        c.when += c.rate;
        c.seq = seq++;
        c.frame = world.time().frameCount;
      }
    };
    schedule = [&] {
      const int owner = static_cast<int>(pick(2));
      float delay = static_cast<float>(pick(80)) / 256.0f;  // several to a bucket, equal times
      if (pick(16) == 0) delay += 20.0f;                     // past the near horizon
      const float rates[] = {0.0f, 1.0f / 64.0f, 0.05f, 0.3f};
      const bool repeats = pick(8) == 0;
      const float rate = rates[pick(4)];
      const std::size_t index = calls.size();
      calls.push_back(Call{world.time().time + static_cast<double>(delay), seq++,
                           world.time().frameCount, owner, repeats ? static_cast<double>(rate) : -1.0,
                           true, InvokeId{}});
      auto body = [&fire, index] { fire(index); };
      calls[index].id = repeats ? owners[owner]->invokeRepeating(delay, rate, body)
                                : owners[owner]->invoke(delay, body);
    };

    while (world.time().time < 21.0 && failure.empty()) {
      if (world.time().time < 2.0 || world.time().frameCount < 100) {
        for (std::uint32_t n = pick(24); n > 0; --n) schedule();
        for (std::uint32_t n = pick(6); n > 0; --n) cancelAny();
      }
      if (pick(64) == 0) cancelOwner(static_cast<int>(pick(2)));
      world.step(delta);
      if (listFrame != world.time().frameCount) {  // nothing fired in this frame
        listFrame = world.time().frameCount;
        due = dueNow();
        next = 0;
      }
      while (next < due.size() && !calls[due[next]].live) ++next;
      if (failure.empty() && next != due.size())
        failure = "frame " + std::to_string(world.time().frameCount) + ": call " +
                  std::to_string(due[next]) + " did not fire";
    }
    EXPECT_EQ(failure, "");
    EXPECT_GT(firings, 500u);
  }
}

}  // namespace

namespace {

// Schedules a call from its first update and notes the frame it fires in.
class UpdateScheduler : public Behaviour {
 public:
  std::uint64_t scheduledIn = 0;
  std::uint64_t firedIn = 0;
  void onUpdate() override {
    if (scheduledIn != 0) return;
    scheduledIn = world().time().frameCount;
    invoke(0.0f, [this] { firedIn = world().time().frameCount; });
  }
};

// A frame's clock just short of a time bucket's end makes the bucket due whole in that
// frame; a call scheduled in it, due now, still waits for the next frame, and so do
// calls placed from inside a firing call into buckets already taken.
TEST(DeferredOrder, CallsOfTheFrameWaitEvenWhenTheirBucketIsDueWhole) {
  for (const float delta : {std::nextafter(1.0f / 64.0f, 0.0f), 1.0f / 64.0f, 0.3f}) {
    World world;
    auto* s = world.createObject("s")->addComponent<UpdateScheduler>();
    std::uint64_t innerFired = 0;
    s->invoke(0.0f, [&] { s->invoke(0.0f, [&] { innerFired = world.time().frameCount; }); });
    world.step(delta);
    EXPECT_EQ(s->scheduledIn, 1u) << delta;
    EXPECT_EQ(s->firedIn, 0u) << delta;
    EXPECT_EQ(innerFired, 0u) << delta;
    world.step(delta);
    EXPECT_EQ(s->firedIn, 2u) << delta;
    EXPECT_EQ(innerFired, 2u) << delta;
  }
}

}  // namespace

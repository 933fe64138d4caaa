#include "platform/core/Fixtures.h"

#include "platform/sequence/Sequence.h"

#include <gtest/gtest.h>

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

}  // namespace

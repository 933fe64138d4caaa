// Per-item costs of the runtime core, each beside the bare baseline: a plain loop of
// virtual calls over the same number of heap objects doing the same countdown.

#include "platform/core/Pool.h"
#include "platform/core/World.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <vector>

using namespace platform;

// Outside an anonymous namespace and with a second subclass, so the compiler cannot
// prove there is one implementation and turn the baseline's calls into inlined code:
// the baseline must pay for real virtual calls, as the runtime does.
namespace bare {
struct BareBase {
  virtual ~BareBase() = default;
  virtual void tick() = 0;
};
struct BareCountdown final : BareBase {
  int left = 1 << 30;
  void tick() override {
    if (--left == 0) left = 1 << 30;
  }
};
struct BareOther final : BareBase {
  int ticks = 0;
  void tick() override { ++ticks; }
};
}  // namespace bare

namespace {

using bare::BareBase;
using bare::BareCountdown;

struct Countdown final : Behaviour {
  int left = 1 << 30;
  void onUpdate() override {
    if (--left == 0) left = 1 << 30;
  }
};
struct FixedCountdown final : Behaviour {
  int left = 1 << 30;
  void onFixedUpdate() override {
    if (--left == 0) left = 1 << 30;
  }
};
struct Waiter final : Behaviour {
  int wakes = 0;
  Sequence loop() {
    for (;;) {
      co_await wait(0.5f);
      ++wakes;
    }
  }
};
struct Holder final : Behaviour {
  float v = 0.0f;
};

void perItem(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["ns_per_item"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<BareBase>> objects;
  for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareCountdown>());
  for (auto _ : state)
    for (auto& o : objects) o->tick();
  perItem(state);
}

// One frame with nothing but the per-frame hooks: the dispatch cost per behaviour.
void BM_UpdateDispatch(benchmark::State& state) {
  World world;
  for (int64_t i = 0; i < state.range(0); ++i) world.createObject("o")->addComponent<Countdown>();
  world.step();
  for (auto _ : state) world.step();
  perItem(state);
}

void BM_FixedStepDispatch(benchmark::State& state) {
  World world;
  world.setFixedDeltaTime(1.0f / 60.0f);
  for (int64_t i = 0; i < state.range(0); ++i) world.createObject("o")->addComponent<FixedCountdown>();
  world.step();
  for (auto _ : state) world.step();
  perItem(state);
}

// Sequences each waiting 0.5 s in a loop: cost per sequence per frame.
void BM_WaitingSequences(benchmark::State& state) {
  World world;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* w = world.createObject("o")->addComponent<Waiter>();
    w->startSequence(w->loop());
    world.step(0.5f / static_cast<float>(state.range(0)));  // spread the wake-ups
  }
  for (auto _ : state) world.step();
  perItem(state);
}

// Float tweens that loop for ever, one on each of `count` new objects.
void addLoopingTweens(World& world, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    auto* h = world.createObject("o")->addComponent<Holder>();
    world.system<TweenSystem>()
        .to<float>(h, [h] { return h->v; }, [h](float x) { h->v = x; }, 1.0f, 1.0f)
        .setLoops(-1);
  }
}

void BM_RunningTweens(benchmark::State& state) {
  World world;
  addLoopingTweens(world, state.range(0));
  world.step();
  for (auto _ : state) world.step();
  perItem(state);
}

// The same tweens made after a round of object creation and destruction has left the
// heap's free blocks scattered: the per-frame pass must not depend on where they were.
void BM_RunningTweensAfterChurn(benchmark::State& state) {
  World world;
  {
    std::vector<GameObject*> made;
    for (int round = 0; round < 2; ++round) {
      for (int64_t i = 0; i < 3 * state.range(0); ++i) {
        GameObject* o = world.createObject("o");
        o->addComponent<Countdown>();
        made.push_back(o);
      }
      world.step();
      for (std::size_t i = 0; i < made.size(); i += 2) world.destroy(made[i]);
      world.step();
      for (std::size_t i = 1; i < made.size(); i += 2) world.destroy(made[i]);
      world.step();
      made.clear();
    }
  }
  addLoopingTweens(world, state.range(0));
  world.step();
  for (auto _ : state) world.step();
  perItem(state);
}

// Position tweens on root objects: the track reads and writes the object's transform.
void BM_RunningPositionTweens(benchmark::State& state) {
  World world;
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameObject* o = world.createObject("o");
    world.system<TweenSystem>().move(*o, Vec3(1.0f, 2.0f, 3.0f), 1.0f).setLoops(-1);
  }
  world.step();
  for (auto _ : state) world.step();
  perItem(state);
}

// Baseline of the tweens: a plain loop easing N heap values toward an end.
void BM_BareTweens(benchmark::State& state) {
  struct Value {
    float v = 0.0f;
  };
  std::vector<std::unique_ptr<Value>> values;
  for (int64_t i = 0; i < state.range(0); ++i) values.push_back(std::make_unique<Value>());
  float t = 0.0f;
  for (auto _ : state) {
    t = t >= 1.0f ? 0.0f : t + 1.0f / 64.0f;
    const float eased = t * (2.0f - t);
    for (auto& v : values) v->v = eased;
    benchmark::ClobberMemory();
  }
  perItem(state);
}

// Deferred calls scheduled and fired: each iteration schedules N and runs them.
void BM_DeferredCalls(benchmark::State& state) {
  World world;
  auto* owner = world.createObject("o")->addComponent<Holder>();
  int fired = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) owner->invoke(0.0f, [&fired] { ++fired; });
    world.step();
  }
  benchmark::DoNotOptimize(fired);
  perItem(state);
}

// The same N calls spread over one second of 64 frames, each fired in its own frame.
void BM_DeferredCallsSpread(benchmark::State& state) {
  World world;
  world.setRealDelta(1.0f / 64.0f);
  auto* owner = world.createObject("o")->addComponent<Holder>();
  int fired = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i)
      owner->invoke(static_cast<float>(i % 64) / 64.0f, [&fired] { ++fired; });
    for (int f = 0; f < 65; ++f) world.step();
  }
  benchmark::DoNotOptimize(fired);
  perItem(state);
}

// Baseline of both: the same calls kept in a vector and run in order.
void BM_BareDeferredCalls(benchmark::State& state) {
  std::vector<std::function<void()>> calls;
  int fired = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) calls.emplace_back([&fired] { ++fired; });
    for (auto& c : calls) c();
    calls.clear();
  }
  benchmark::DoNotOptimize(fired);
  perItem(state);
}

// N repeating calls, each due every frame: one firing and rescheduling per item per frame.
void BM_RepeatingCalls(benchmark::State& state) {
  World world;
  world.setRealDelta(1.0f / 64.0f);
  auto* owner = world.createObject("o")->addComponent<Holder>();
  int fired = 0;
  for (int64_t i = 0; i < state.range(0); ++i)
    owner->invokeRepeating(0.0f, 1.0f / 64.0f, [&fired] { ++fired; });
  world.step();
  for (auto _ : state) world.step();
  benchmark::DoNotOptimize(fired);
  perItem(state);
}

void BM_BareRepeatingCalls(benchmark::State& state) {
  std::vector<std::function<void()>> calls;
  int fired = 0;
  for (int64_t i = 0; i < state.range(0); ++i) calls.emplace_back([&fired] { ++fired; });
  for (auto _ : state)
    for (auto& c : calls) c();
  benchmark::DoNotOptimize(fired);
  perItem(state);
}

void BM_CreateDestroy(benchmark::State& state) {
  World world;
  std::vector<GameObject*> made;
  made.reserve(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    made.clear();
    for (int64_t i = 0; i < state.range(0); ++i) {
      GameObject* o = world.createObject("o");
      o->addComponent<Countdown>();
      made.push_back(o);
    }
    for (GameObject* o : made) world.destroy(o);
    world.step();
  }
  perItem(state);
}

void BM_BareCreateDestroy(benchmark::State& state) {
  benchmark::DoNotOptimize(std::make_unique<bare::BareOther>());
  std::vector<std::unique_ptr<BareBase>> objects;
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareCountdown>());
    objects.clear();
  }
  perItem(state);
}


// Objects that take part in one frame: created, started and updated once, destroyed.
void BM_CreateLiveOneFrameDestroy(benchmark::State& state) {
  World world;
  std::vector<GameObject*> made;
  made.reserve(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    made.clear();
    for (int64_t i = 0; i < state.range(0); ++i) {
      GameObject* o = world.createObject("o");
      o->addComponent<Countdown>();
      made.push_back(o);
    }
    world.step();
    for (GameObject* o : made) world.destroy(o);
    world.step();
  }
  perItem(state);
}

void BM_BareCreateLiveOneFrameDestroy(benchmark::State& state) {
  benchmark::DoNotOptimize(std::make_unique<bare::BareOther>());
  std::vector<std::unique_ptr<BareBase>> objects;
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareCountdown>());
    for (auto& o : objects) o->tick();
    objects.clear();
  }
  perItem(state);
}

// Memory of a live scene object with one behaviour, in all: the object, its component,
// their handle anchors, the scene's and the update list's entries, after the objects
// have run a frame. The general heap as the C library counts it, plus the pools' chunks
// (headers and free slots included), which the pools map themselves. Beside it: the
// same with the pools' whole reserved address space instead of their chunks, and the
// resident set's growth, as a cross-check.
std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

std::size_t residentBytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void BM_ObjectBytes(benchmark::State& state) {
  double bytes = 0.0;
  double reserved = 0.0;
  double resident = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t heapBefore = heapInUse();
    const std::size_t chunksBefore = pool::chunkBytes();
    const std::size_t reservedBefore = pool::reservedBytes();
    const std::size_t residentBefore = residentBytes();
    {
      World world;
      for (int64_t i = 0; i < state.range(0); ++i) world.createObject("o")->addComponent<Countdown>();
      world.step();
      const auto n = static_cast<double>(state.range(0));
      const auto heap = static_cast<double>(heapInUse() - heapBefore);
      bytes = (heap + static_cast<double>(pool::chunkBytes() - chunksBefore)) / n;
      reserved = (heap + static_cast<double>(pool::reservedBytes() - reservedBefore)) / n;
      resident = (static_cast<double>(residentBytes()) - static_cast<double>(residentBefore)) / n;
    }
    state.ResumeTiming();
  }
  state.counters["bytes_per_object"] = bytes;
  state.counters["reserved_per_object"] = reserved;
  state.counters["resident_per_object"] = resident;
  state.counters["object"] = static_cast<double>(sizeof(GameObject));
  state.counters["component"] = static_cast<double>(sizeof(Countdown));
}

void BM_BareObjectBytes(benchmark::State& state) {
  double bytes = 0.0;
  double resident = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = heapInUse();
    const std::size_t residentBefore = residentBytes();
    {
      std::vector<std::unique_ptr<BareBase>> objects;
      for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareCountdown>());
      bytes = static_cast<double>(heapInUse() - before) / static_cast<double>(state.range(0));
      resident = (static_cast<double>(residentBytes()) - static_cast<double>(residentBefore)) /
                 static_cast<double>(state.range(0));
    }
    state.ResumeTiming();
  }
  state.counters["bytes_per_object"] = bytes;
  state.counters["resident_per_object"] = resident;
}

}  // namespace

#define HG_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_BareVirtualLoop) HG_SIZES;
BENCHMARK(BM_UpdateDispatch) HG_SIZES;
BENCHMARK(BM_FixedStepDispatch) HG_SIZES;
BENCHMARK(BM_WaitingSequences) HG_SIZES;
BENCHMARK(BM_RunningTweens) HG_SIZES;
BENCHMARK(BM_RunningTweensAfterChurn) HG_SIZES;
BENCHMARK(BM_RunningPositionTweens) HG_SIZES;
BENCHMARK(BM_BareTweens) HG_SIZES;
BENCHMARK(BM_DeferredCalls) HG_SIZES;
BENCHMARK(BM_DeferredCallsSpread) HG_SIZES;
BENCHMARK(BM_BareDeferredCalls) HG_SIZES;
BENCHMARK(BM_RepeatingCalls) HG_SIZES;
BENCHMARK(BM_BareRepeatingCalls) HG_SIZES;
BENCHMARK(BM_CreateDestroy) HG_SIZES;
BENCHMARK(BM_BareCreateDestroy) HG_SIZES;
BENCHMARK(BM_CreateLiveOneFrameDestroy) HG_SIZES;
BENCHMARK(BM_BareCreateLiveOneFrameDestroy) HG_SIZES;
BENCHMARK(BM_ObjectBytes)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareObjectBytes)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One fixed step through the world with 1,000 or 10,000 static trigger zones (BoxCollider
// components with a behaviour listening) and 100 kinematic bodies moved every step: pose
// sync, overlap update and trigger delivery. The zones are at the same density at both
// sizes, so the larger scene should cost about what the smaller does (within 2x).

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace platform;

constexpr float kSpacing = 4.0f;
constexpr int kMovers = 100;
constexpr float kStep = 0.02f;

class Counter : public Behaviour {
 public:
  static inline std::uint64_t entries = 0;
  void onTriggerEnter(Collider&) override { ++entries; }
};

// Circles its own centre at 5 m/s, moved in every fixed step.
class Circler : public Behaviour {
 public:
  Vec3 centre{0.0f};
  float phase = 0.0f;
  void onFixedUpdate() override {
    phase += kStep * (5.0f / 3.0f);
    transform().setPosition(centre + Vec3(std::cos(phase) * 3.0f, 0.0f, std::sin(phase) * 3.0f));
  }
};

void build(World& world, int zones) {
  world.setRealDelta(kStep);  // one fixed step per frame
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(zones))));
  const float side = static_cast<float>(perRow) * kSpacing;
  World::Assembly hold(world);
  for (int i = 0; i < zones; ++i) {
    GameObject* o = world.createObject("Zone");
    o->transform().setPosition(
        {static_cast<float>(i % perRow) * kSpacing, 0.0f, static_cast<float>(i / perRow) * kSpacing});
    auto* box = o->addComponent<BoxCollider>();
    box->size = Vec3(2.0f);
    box->isTrigger = true;
    o->addComponent<Counter>();
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(0.0f, side);
  for (int i = 0; i < kMovers; ++i) {
    GameObject* o = world.createObject("Mover");
    auto* c = o->addComponent<Circler>();
    c->centre = {across(rng), 0.0f, across(rng)};
    c->phase = static_cast<float>(i);
    o->transform().setPosition(c->centre);
    o->addComponent<SphereCollider>()->radius = 0.5f;
    o->addComponent<Rigidbody>()->isKinematic = true;
  }
}

void BM_FixedStepWithZones(benchmark::State& state) {
  World world;
  build(world, static_cast<int>(state.range(0)));
  world.runFrames(10);  // start-up, first overlaps
  Counter::entries = 0;
  for (auto _ : state) world.step(kStep);
  state.counters["entries/step"] =
      benchmark::Counter(static_cast<double>(Counter::entries), benchmark::Counter::kAvgIterations);
  state.counters["moving"] = static_cast<double>(world.system<PhysicsSystem>().movingCount());
}
BENCHMARK(BM_FixedStepWithZones)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

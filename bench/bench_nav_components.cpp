// Navigation through the components: the mesh build of a 200 x 200 level with obstacle
// blocks, all NavWalkable components (cache bypassed, so every run builds), and one frame
// of 100 NavMeshAgent components walking it (target: under 100 us per frame).

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavWalkable.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace platform;

constexpr float kSide = 200.0f;

void buildLevel(World& world) {
  World::Assembly hold(world);
  world.createObject("Navigation")->addComponent<NavMeshSettings>();
  GameObject* floor = world.createObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<NavWalkable>()->size = {kSide, 1.0f, kSide};
  // A block every 20 m, staggered, so paths bend.
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      GameObject* block = world.createObject("Block");
      const float x = -80.0f + 20.0f * static_cast<float>(i) + (j % 2 == 0 ? 0.0f : 10.0f);
      block->transform().setPosition({x, 1.0f, -80.0f + 20.0f * static_cast<float>(j)});
      auto* w = block->addComponent<NavWalkable>();
      w->size = {6.0f, 2.0f, 6.0f};
      w->obstacle = true;
    }
  }
}

void BM_BuildLevelFromComponents(benchmark::State& state) {
  World world;
  buildLevel(world);
  NavSystem& nav = world.system<NavSystem>();
  for (auto _ : state) {
    const nav::NavBuildReport report = nav.build(nav::NavCache::Bypass);
    if (!report.ok) state.SkipWithError(report.error.c_str());
    benchmark::DoNotOptimize(report.polygons);
  }
  state.counters["polygons"] = nav.lastBuild().polygons;
}
BENCHMARK(BM_BuildLevelFromComponents)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 agents, each sent to a far point again whenever it arrives, one world frame each.
void BM_Agents100Frame(benchmark::State& state) {
  World world;
  buildLevel(world);
  NavSystem& nav = world.system<NavSystem>();
  nav.build();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-95.0f, 95.0f);
  std::vector<NavMeshAgent*> agents;
  {
    World::Assembly hold(world);
    for (int i = 0; i < 100; ++i) {
      GameObject* o = world.createObject("Agent");
      o->transform().setPosition({across(rng), 0.0f, across(rng)});
      agents.push_back(o->addComponent<NavMeshAgent>());
    }
  }
  auto sendOff = [&](NavMeshAgent* a) {
    for (int tries = 0; tries < 8; ++tries)
      if (a->setDestination({across(rng), 0.0f, across(rng)})) return;
  };
  for (NavMeshAgent* a : agents) {
    a->warp(a->transform().position());
    sendOff(a);
  }
  world.step();
  std::size_t replans = 0;
  // Arrivals are rare (a crossing takes thousands of frames), so sending an agent off
  // again stays in the timed loop.
  for (auto _ : state) {
    world.step();
    for (NavMeshAgent* a : agents) {
      if (a->remainingDistance() < 0.5f) {
        sendOff(a);
        ++replans;
      }
    }
  }
  state.counters["replans/frame"] =
      benchmark::Counter(static_cast<double>(replans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Agents100Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

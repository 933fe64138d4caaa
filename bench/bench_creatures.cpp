// The creatures of a level, one frame at a time: wolves after the rider (each plans a new
// path to him every frame) and drones wandering the sky, five wolves to two drones as in
// a level of 50 wolves and 20 drones. The time column is the cost of a whole world
// frame holding nothing but the farm's ground, the rider and the creatures;
// per_creature divides it by their number. Target: 50 creatures under 100 us.
//
//   AtBay: the rider stands in the yard; the pack closes in from all sides and keeps
//          attacking round him.
//   Chase: the rider gallops a circle; the pack runs after him. The agents do not keep
//          apart, so the wolves run in one heap, and their capsules' overlaps (all pairs:
//          overlapping_pairs) make the physics step grow with the square of the pack.
//   ChaseBodiless: the same chase with wolves that have no controller, hence no capsule:
//          what the creatures and their paths cost without that physics.

#include "register_game.h"

#include "creatures/FollowPlayer.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Catalogue.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

namespace {

using namespace platform;

const Registry& registry() {
  static Registry r;
  static const bool filled = [] {
    register_platform(r);
    game::register_game(r);
    return true;
  }();
  (void)filled;
  return r;
}

// The farm's ground and obstacles, the rider, and the creatures.
std::string level(int wolves, int drones, bool bodies) {
  std::string objects = R"(
    {"name": "Navigation", "components": [{"type": "NavMeshSettings", "agentRadius": 0.6, "cellSize": 0.3}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "NavWalkable", "size": [120, 1, 120]}, {"type": "BoxCollider", "size": [120, 1, 120]}]},
    {"name": "Barn", "position": [10, 1.5, 12], "components": [
      {"type": "NavWalkable", "size": [8, 3, 6], "obstacle": true}, {"type": "BoxCollider", "size": [8, 3, 6]}]},
    {"name": "Fence", "position": [-6, 0.6, 16], "components": [
      {"type": "NavWalkable", "size": [22, 1.2, 0.4], "obstacle": true}, {"type": "BoxCollider", "size": [22, 1.2, 0.4]}]},
    {"name": "Pond", "position": [-22, 0.1, -6], "components": [{"type": "NavWalkable", "size": [8, 0.2, 10], "obstacle": true}]},
    {"name": "Rider", "tag": "Player", "position": [0, 0.05, -20]})";
  for (int i = 0; i < wolves; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(wolves);
    const float r = 30.0f + static_cast<float>(i % 5) * 4.0f;
    objects += fmt::format(R"(,
    {{"id": "w{0}", "name": "Wolf{0}", "position": [{1}, 0, {2}], "components": [{3}
      {{"type": "NavMeshAgent", "speed": 5.5, "acceleration": 20, "angularSpeed": 360, "stoppingDistance": 2.5}},
      {{"type": "Animation", "clip": "Idle", "clips": [
        {{"name": "Idle", "length": 2, "wrapMode": "Loop"}}, {{"name": "Walk", "length": 1, "wrapMode": "Loop"}},
        {{"name": "Run", "length": 0.6, "wrapMode": "Loop"}}, {{"name": "Attack", "length": 1}},
        {{"name": "Death", "length": 1.5}}]}},
      {{"type": "Enemy", "walkSpeed": 2, "RunSpeed": 4, "Slip": 2, "AiDelayMin": 2, "AiDelayMax": 6,
       "minPositionX": -8, "maxPostionX": 8, "minPositionZ": -8, "maxPositionZ": 8, "DistanceToGround": 0.6}},
      {{"type": "EnemyHealth"}},
      {{"type": "FollowPlayer", "EnemyHealth": "#w{0}", "minDistance": 500}}]}})",
                           i, 45.0f * std::cos(a) * r / 42.0f, 45.0f * std::sin(a) * r / 42.0f,
                           bodies ? R"(
      {"type": "CharacterController", "radius": 0.4, "height": 1.0, "center": [0, 0.5, 0]},)"
                                  : "");
  }
  for (int i = 0; i < drones; ++i)
    objects += fmt::format(R"(,
    {{"name": "Drone{0}", "position": [{1}, 12, {2}], "components": [
      {{"type": "CharacterController", "radius": 0.4, "height": 0.8}},
      {{"type": "DroneAI", "Speed": 4, "AiDelayMin": 3, "AiDelayMax": 8, "minPositionX": -50, "maxPostionX": 45,
       "minPositionY": 8, "maxPostionY": 16, "minPositionZ": -50, "maxPositionZ": 45}}]}})",
                           i, -40 + (i * 7) % 80, -40 + (i * 13) % 80);
  return "{\"objects\": [" + objects + "]}";
}

enum class Rider { Stands, Gallops };
enum class Bodies { Capsules, None };

struct Farm {
  World world;
  GameObject* rider = nullptr;
  Rider riding;
  double angle = 0.0;

  Farm(int wolves, int drones, Rider how, Bodies bodies, std::string& error) : riding(how) {
    log::setConsole(false);
    world.setRegistry(&registry());
    std::vector<Finding> findings;
    auto build = prepareSceneText(HG_CONTENT_DIR, "scenes/bench.json", level(wolves, drones, bodies == Bodies::Capsules), registry(),
                                  Catalogue{}, findings);
    if (!build) {
      error = findings.empty() ? "the level does not build" : findings.front().toString();
      return;
    }
    {
      World::Assembly hold(world);
      build->build(world);
    }
    world.system<NavSystem>().build();
    rider = world.find("Rider");
    // Long enough for the pack to reach a rider who stands.
    for (int i = 0; i < 60 * 12; ++i) frame();
  }

  // A gallop of 8 m/s on a circle 20 m out: the wolves never catch up.
  void frame() {
    if (riding == Rider::Gallops) {
      angle += 8.0 / 20.0 / 60.0;
      rider->transform().setPosition(
          {static_cast<float>(20.0 * std::cos(angle)), 0.05f, static_cast<float>(20.0 * std::sin(angle)) - 10.0f});
    }
    world.step();
  }

  int overlappingWolves() {
    std::vector<Vec3> at;
    for (auto* f : world.findObjectsOfType<game::FollowPlayer>()) at.push_back(f->transform().position());
    int pairs = 0;
    for (std::size_t i = 0; i < at.size(); ++i)
      for (std::size_t j = i + 1; j < at.size(); ++j) pairs += glm::distance(at[i], at[j]) < 0.8f ? 1 : 0;
    return pairs;
  }
};

void creaturesFrame(benchmark::State& state, Rider how, Bodies bodies = Bodies::Capsules) {
  const int creatures = static_cast<int>(state.range(0));
  const int wolves = (creatures * 5 + 3) / 7;
  std::string error;
  Farm farm(wolves, creatures - wolves, how, bodies, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  int chasing = 0;
  for (auto* f : farm.world.findObjectsOfType<game::FollowPlayer>())
    if (auto* a = f->navMeshAgent.get(); a && !a->isStopped && a->hasPath()) ++chasing;
  for (auto _ : state) farm.frame();
  state.counters["wolves"] = wolves;
  state.counters["chasing"] = chasing;
  state.counters["overlapping_pairs"] = farm.overlappingWolves();
  state.counters["per_creature"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * creatures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CreaturesAtBay(benchmark::State& state) { creaturesFrame(state, Rider::Stands); }
void BM_CreaturesChase(benchmark::State& state) { creaturesFrame(state, Rider::Gallops); }
void BM_CreaturesChaseBodiless(benchmark::State& state) { creaturesFrame(state, Rider::Gallops, Bodies::None); }
BENCHMARK(BM_CreaturesAtBay)->Arg(10)->Arg(50)->Arg(70)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreaturesChase)->Arg(10)->Arg(50)->Arg(70)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreaturesChaseBodiless)->Arg(10)->Arg(50)->Arg(70)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

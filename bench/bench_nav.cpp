// Navigation on a 200 x 200 level with obstacles: path queries (goal under 20 us), the
// uncached build (reported in ms), and 100 agents stepping one frame (goal under 100 us).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <utility>
#include <vector>

#include "platform/nav/AgentMotor.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace {

using namespace platform::nav;

// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// Uses the same obstacle layout as the Level in bench_guidance.cpp, so a change to one leaves the
// two benchmarks measuring different ground.
NavGeometry level200() {
  NavGeometry g;
  // A floor without thickness at y = 0, reaching from -100 to 100 on x and z.
  g.addBox({0.0f, 0.0f, 0.0f}, kNoTurn, {200.0f, 0.0f, 200.0f}, 0);
  // Buildings, walls and a fence line across most of the level, so long paths bend.
  const std::array<std::pair<glm::vec3, glm::vec3>, 10> boxes{{
      {{-60.0f, 2.0f, -60.0f}, {20.0f, 4.0f, 14.0f}},
      {{40.0f, 2.0f, -50.0f}, {12.0f, 4.0f, 30.0f}},
      {{-20.0f, 2.0f, 30.0f}, {30.0f, 4.0f, 8.0f}},
      {{60.0f, 2.0f, 50.0f}, {16.0f, 4.0f, 16.0f}},
      {{0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f}},
      {{-70.0f, 1.0f, 60.0f}, {10.0f, 2.0f, 10.0f}},
      {{10.0f, 1.0f, -80.0f}, {8.0f, 2.0f, 8.0f}},
      {{80.0f, 1.0f, -10.0f}, {4.0f, 2.0f, 40.0f}},
      {{0.0f, 1.0f, 70.0f}, {150.0f, 2.0f, 1.0f}},  // fence with gaps at both ends
      {{-30.0f, 1.0f, -20.0f}, {1.0f, 2.0f, 50.0f}},
  }};
  for (const auto& [center, size] : boxes) g.addBox(center, kNoTurn, size, kObstacle);
  // angleAxis expects radians, hence the conversion; the two slanted walls share this turn about
  // the vertical axis.
  const glm::quat turned = glm::angleAxis(glm::radians(35.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  g.addBox({30.0f, 1.5f, 20.0f}, turned, {2.0f, 3.0f, 40.0f}, kObstacle);
  g.addBox({-40.0f, 1.5f, -85.0f}, turned, {2.0f, 3.0f, 20.0f}, kObstacle);
  return g;
}

// Built on the first call and then shared by the path, sampling and agent benchmarks. Each of them
// asks for it before its timed loop, so the build is not part of their figures.
const NavMesh& levelMesh() {
  static const NavMesh mesh = [] {
    NavMesh m;
    m.build(level200(), NavSettings{}, NavCache::Bypass);
    return m;
  }();
  return mesh;
}

// Draws random spots between -95 and 95 on x and z and keeps the ones that land on the mesh, so
// obstacles cost extra tries. The fixed seed repeats the same points from run to run. The mesh
// must have ground in that square, since the loop ends only when count points are found.
std::vector<glm::vec3> pointsOnMesh(const NavMesh& mesh, std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> coord(-95.0f, 95.0f);
  std::vector<glm::vec3> points;
  while (points.size() < count) {
    if (const auto hit = mesh.samplePosition({coord(rng), 0.0f, coord(rng)}, 2.0f))
      points.push_back(hit->position);
  }
  return points;
}

void BM_PathAcrossLevel(benchmark::State& state) {
  const NavMesh& mesh = levelMesh();
  // Far corners and long diagonals; the fence and walls make them bend.
  const std::array<std::pair<glm::vec3, glm::vec3>, 4> pairs{{
      {{-95.0f, 0.0f, -95.0f}, {95.0f, 0.0f, 95.0f}},
      {{95.0f, 0.0f, -95.0f}, {-95.0f, 0.0f, 95.0f}},
      {{-95.0f, 0.0f, 0.0f}, {95.0f, 0.0f, 80.0f}},
      {{0.0f, 0.0f, -95.0f}, {10.0f, 0.0f, 95.0f}},
  }};
  std::size_t i = 0;
  std::size_t corners = 0;
  for (auto _ : state) {
    // Takes the four pairs in turn, so the reported time is a mean over routes of different
    // length. After the loop i equals the number of queries and divides the corner total.
    const auto& [from, to] = pairs[i++ % pairs.size()];
    NavPath path = mesh.findPath(from, to);
    corners += path.corners.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["corners"] = benchmark::Counter(static_cast<double>(corners) / static_cast<double>(i));
  state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_PathAcrossLevel)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
  const NavMesh& mesh = levelMesh();
  // Chosen ahead of the loop so that random numbers and rejected tries are not timed.
  const std::vector<glm::vec3> points = pointsOnMesh(mesh, 256, 7);
  std::size_t i = 0;
  for (auto _ : state) {
    const glm::vec3& p = points[i++ % points.size()];
    // The offset moves the query about 0.62 away from a point known to be on the mesh, well within
    // the 2.0 search distance, so there is ground to find.
    benchmark::DoNotOptimize(mesh.samplePosition(p + glm::vec3(0.3f, 0.5f, 0.2f), 2.0f));
  }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

void BM_BuildLevel(benchmark::State& state) {
  const NavGeometry geometry = level200();
  NavSettings settings;
  // Benchmark arguments are integers, so the size arrives in hundredths: 30 becomes 0.3.
  settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  int polygons = 0;
  int tiles = 0;
  for (auto _ : state) {
    // A new mesh each time, together with the cache bypass, makes every iteration pay for a full
    // build.
    NavMesh mesh;
    const NavBuildReport report = mesh.build(geometry, settings, NavCache::Bypass);
    if (!report.ok) state.SkipWithError(report.error.c_str());
    // The report ends with the iteration, so its counts are copied out; the counters show those of
    // the last build.
    polygons = report.polygons;
    tiles = report.tiles;
  }
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = tiles;
}
// Cell size in centimetres: the default 0.3 and the coarser 0.5.
BENCHMARK(BM_BuildLevel)->Arg(30)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration is one frame for 100 agents. The poses carry over between iterations, so the
// agents keep walking rather than repeating the same first step.
void BM_Agents100Frame(benchmark::State& state) {
  const NavMesh& mesh = levelMesh();
  constexpr std::size_t kAgents = 100;
  const std::vector<glm::vec3> starts = pointsOnMesh(mesh, kAgents, 11);
  const std::vector<glm::vec3> goals = pointsOnMesh(mesh, 512, 13);
  std::vector<AgentMotor> motors(kAgents);
  std::vector<AgentMotor::Pose> poses(kAgents);
  std::size_t nextGoal = 0;
  for (std::size_t i = 0; i < kAgents; ++i) {
    poses[i].position = starts[i];
    // nextGoal is shared by all agents: the first round uses goals 0 to 99, the first replan takes
    // number 100, and after 511 it wraps to 0.
    motors[i].setDestination(mesh, starts[i], goals[nextGoal++ % goals.size()]);
  }
  constexpr float kDt = 1.0f / 60.0f;
  std::int64_t replans = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kAgents; ++i) {
      AgentMotor& motor = motors[i];
      // An agent that has arrived or has no path gets a new goal, so there is always work to time.
      // The path query happens inside the timed loop and is part of the frame cost.
      if (motor.arrived() || !motor.hasPath()) {
        motor.setDestination(mesh, poses[i].position, goals[nextGoal++ % goals.size()]);
        ++replans;
      }
      // The returned pose is stored as the input of this agent's next step.
      poses[i] = motor.step(kDt, poses[i].position, poses[i].rotation);
    }
    benchmark::ClobberMemory();
  }
  // Shows how much replanning the frame time contains: 30 replans over 600 frames give 0.05.
  state.counters["replans/frame"] =
      benchmark::Counter(static_cast<double>(replans) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Agents100Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

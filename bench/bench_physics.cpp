// Collision layer costs: one overlap update with 100 moving spheres among 1,000 or 10,000
// static trigger zones (the cost should follow the movers, not the zones), ray casts in
// the large scene, and a character move there.

#include "platform/physics/CollisionWorld.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace platform::physics;

constexpr float kSpacing = 4.0f;  // zone grid pitch: the same density at every size
constexpr int kMovers = 100;

// movers and centers run in parallel: entry i of both belongs to the same sphere. build fills them
// together and moveAll indexes one by the other, so anything added to or removed from one must
// change the other too.
struct Scene {
  CollisionWorld world;
  std::vector<BodyId> movers;
  std::vector<glm::vec3> centers;
  float side = 0.0f;
};

// Lays the zones out row by row in a square rounded up to whole rows: 1,000 zones give 32 per row
// and a side of 128 m, with only 8 in the last row; 10,000 give 100 per row and 400 m.
void build(Scene& scene, int zones) {
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(zones))));
  scene.side = static_cast<float>(perRow) * kSpacing;
  for (int i = 0; i < zones; ++i) {
    BodyDesc d;
    d.shape = Shape::box(glm::vec3(0.0f), glm::vec3(2.0f));
    d.pose.position = {static_cast<float>(i % perRow) * kSpacing, 0.0f,
                       static_cast<float>(i / perRow) * kSpacing};
    d.trigger = true;
    d.motion = Motion::Static;
    // Zone ids start at 1000 and mover ids run from 1 to 100, so the two ranges stay apart.
    d.userId = static_cast<std::uint64_t>(i) + 1000;
    scene.world.addBody(d);
  }
  // The fixed seed puts the movers in the same places on every run, which keeps results
  // comparable.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(0.0f, scene.side);
  for (int i = 0; i < kMovers; ++i) {
    BodyDesc d;
    d.shape = Shape::sphere(glm::vec3(0.0f), 0.5f);
    const glm::vec3 c(across(rng), 0.0f, across(rng));
    d.pose.position = c;
    d.userId = static_cast<std::uint64_t>(i) + 1;
    scene.movers.push_back(scene.world.addBody(d));
    scene.centers.push_back(c);
  }
  // The first overlap pass happens here, outside any timed loop.
  scene.world.updateOverlaps();
}

// Each sphere circles its own centre at 5 m/s, 0.1 m per 0.02 s step.
void moveAll(Scene& scene, float t) {
  for (std::size_t i = 0; i < scene.movers.size(); ++i) {
    // The angle comes from the total time, not from a running sum per sphere. 5/3 rad/s at a
    // radius of 3 m gives the 5 m/s, and the index, in radians, spreads the spheres around their
    // circles.
    const float a = t * (5.0f / 3.0f) + static_cast<float>(i);
    Pose p;
    p.position = scene.centers[i] + glm::vec3(std::cos(a) * 3.0f, 0.0f, std::sin(a) * 3.0f);
    scene.world.setPose(scene.movers[i], p);
  }
}

void BM_UpdateOverlaps(benchmark::State& state) {
  Scene scene;
  build(scene, static_cast<int>(state.range(0)));
  float t = 0.0f;
  std::size_t events = 0;
  for (auto _ : state) {
    t += 0.02f;
    // Moving the spheres is inside the timed loop, so the result includes 100 setPose calls as
    // well as the overlap update.
    moveAll(scene, t);
    events += scene.world.updateOverlaps().size();
  }
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UpdateOverlaps)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RayCast(benchmark::State& state) {
  Scene scene;
  build(scene, 10000);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(0.0f, scene.side);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
  };
  // Rays are drawn before the loop so that the random generator and the trigonometry are not
  // timed.
  std::vector<Ray> rays;
  for (int i = 0; i < 1024; ++i) {
    const float a = turn(rng);
    if (i % 2 == 0) {  // along the ground, through the zones
      rays.push_back({{across(rng), 0.5f, across(rng)}, {std::cos(a), 0.0f, std::sin(a)}});
    } else {  // down onto them from above, at a slant
      rays.push_back({{across(rng), 10.0f, across(rng)}, {std::cos(a), -3.0f, std::sin(a)}});
    }
  }
  std::size_t next = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    // The mask wraps the index and works only because the ray count is a power of two; change 1024
    // and 1023 together.
    const Ray& r = rays[next++ & 1023u];
    hits += scene.world.rayCast(r.origin, r.direction, 100.0f).has_value() ? 1u : 0u;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["hit ratio"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RayCast);

void BM_MoveCharacter(benchmark::State& state) {
  Scene scene;
  build(scene, 10000);
  BodyDesc floor;
  floor.shape = Shape::box(glm::vec3(0.0f), {scene.side + 20.0f, 1.0f, scene.side + 20.0f});
  floor.pose.position = {scene.side / 2.0f, -1.5f, scene.side / 2.0f};
  floor.motion = Motion::Static;
  scene.world.addBody(floor);
  BodyDesc c;
  c.shape = Shape::capsule(glm::vec3(0.0f), 0.4f, 2.0f);
  c.pose.position = {scene.side / 2.0f, 0.02f, scene.side / 2.0f};
  const BodyId character = scene.world.addBody(c);
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.02f;
    // Each step goes 0.1 m sideways and 0.05 m down, pressing the character towards the floor. The
    // heading turns by 0.006 rad per step, so an unhindered path is a circle of about 17 m radius,
    // well inside the 400 m scene.
    const glm::vec3 step(std::cos(t * 0.3f) * 0.1f, -0.05f, std::sin(t * 0.3f) * 0.1f);
    benchmark::DoNotOptimize(scene.world.moveCharacter(character, step));
  }
}
BENCHMARK(BM_MoveCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace

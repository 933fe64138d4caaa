// One physics step of a path line on a 200 x 200 level with buildings, walls and a fence
// made of NavWalkable components (goal under 20 us). The route is recomputed from
// scratch in every step it is drawn, so the query dominates; with both the distance
// factor and remove-after-reach set, a step beyond the factor routes once and scrolls
// the line's texture twice.

#include <benchmark/benchmark.h>

#include "guidance/PathDrawer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavWalkable.h"
#include "platform/render/Renderers.h"

#include <array>
#include <memory>
#include <utility>

namespace {

using namespace platform;

// A ready-made level for the timed loop: floor and obstacles first, then the navigation build,
// then a started path drawer. The raw pointers refer to objects living in the world member, so
// they are valid only as long as this struct.
struct Level {
  World world;
  GameObject* player = nullptr;
  GameObject* destination = nullptr;
  game::PathDrawer* drawer = nullptr;
  LineRenderer* line = nullptr;
  int polygons = 0;

  Level() {
    log::setConsole(false);
    GameObject* floor = world.createObject("Floor");
    // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0, the height the routes use.
    floor->transform().setPosition({0.0f, -0.5f, 0.0f});
    floor->addComponent<NavWalkable>()->size = {200.0f, 1.0f, 200.0f};
    struct Block {
      Vec3 center;
      Vec3 size;
      float yaw;
    };
    // Each centre's y is half the block's height, so every block stands on the floor: centre 2
    // with height 4 spans 0 to 4. The fence is 150 long around x = 0 and reaches from -75 to 75,
    // leaving 25 free at each end of the floor.
    const std::array<Block, 12> blocks{{
        {{-60.0f, 2.0f, -60.0f}, {20.0f, 4.0f, 14.0f}, 0.0f},
        {{40.0f, 2.0f, -50.0f}, {12.0f, 4.0f, 30.0f}, 0.0f},
        {{-20.0f, 2.0f, 30.0f}, {30.0f, 4.0f, 8.0f}, 0.0f},
        {{60.0f, 2.0f, 50.0f}, {16.0f, 4.0f, 16.0f}, 0.0f},
        {{0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f}, 0.0f},
        {{-70.0f, 1.0f, 60.0f}, {10.0f, 2.0f, 10.0f}, 0.0f},
        {{10.0f, 1.0f, -80.0f}, {8.0f, 2.0f, 8.0f}, 0.0f},
        {{80.0f, 1.0f, -10.0f}, {4.0f, 2.0f, 40.0f}, 0.0f},
        {{0.0f, 1.0f, 70.0f}, {150.0f, 2.0f, 1.0f}, 0.0f},  // fence with gaps at both ends
        {{-30.0f, 1.0f, -20.0f}, {1.0f, 2.0f, 50.0f}, 0.0f},
        {{30.0f, 1.5f, 20.0f}, {2.0f, 3.0f, 40.0f}, 35.0f},
        {{-40.0f, 1.5f, -85.0f}, {2.0f, 3.0f, 20.0f}, 35.0f},
    }};
    for (const Block& b : blocks) {
      GameObject* o = world.createObject("Obstacle");
      o->transform().setPosition(b.center);
      o->transform().setRotation(math::euler(0.0f, b.yaw, 0.0f));
      auto* walls = o->addComponent<NavWalkable>();
      walls->size = b.size;
      walls->obstacle = true;
    }
    // Comes after the floor and all obstacles exist, so that the build includes them. The polygon
    // count is kept for runSteps() to check.
    polygons = world.system<NavSystem>().build().polygons;

    player = world.createObject("Player");
    destination = world.createObject("Destination");
    GameObject* owner = world.createObject("PathLine");
    // Kept inactive until the drawer has its player, destination and material, so that it does not
    // start half set up.
    owner->setActive(false);
    line = owner->addComponent<LineRenderer>();
    drawer = owner->addComponent<game::PathDrawer>();
    drawer->player = Ref<GameObject>(player);
    drawer->destination = Ref<GameObject>(destination);
    drawer->pathMaterial = std::make_shared<Material>();
    owner->setActive(true);
    // Steps the world until the drawer reports its start, or gives up at the 2.0 limit. In that
    // case the flag stays false and runSteps() skips the benchmark.
    world.runUntil([this] { return drawer->IsSarted; }, 2.0);
  }
};

// Far corners and long diagonals; the fence and walls make them bend.
const std::array<std::pair<Vec3, Vec3>, 4> kRoutes{{
    {{-95.0f, 0.0f, -95.0f}, {95.0f, 0.0f, 95.0f}},
    {{95.0f, 0.0f, -95.0f}, {-95.0f, 0.0f, 95.0f}},
    {{-95.0f, 0.0f, 0.0f}, {95.0f, 0.0f, 80.0f}},
    {{0.0f, 0.0f, -95.0f}, {10.0f, 0.0f, 95.0f}},
}};

// Times the drawer's physics hook alone, with both flags either off or on. The level is built
// before the loop, so its cost stays out of the result.
void runSteps(benchmark::State& state, bool bothFlags) {
  Level level;
  if (!level.drawer->IsSarted || level.polygons == 0) {
    state.SkipWithError("the path line did not start on a built level");
    return;
  }
  level.drawer->UseDistanceFactor = bothFlags;
  level.drawer->RemoveAfterReach = bothFlags;
  std::size_t i = 0;
  std::size_t points = 0;
  for (auto _ : state) {
    // Cycles through the four routes, so iteration 5 repeats the first. Because i grows by one per
    // iteration, it also serves as the divisor for the average below.
    const auto& [from, to] = kRoutes[i++ % kRoutes.size()];
    level.player->transform().setPosition(from);
    level.destination->transform().setPosition(to);
    // Called directly instead of through world.step(), which keeps the rest of the frame out of
    // the timing.
    level.drawer->onFixedUpdate();
    points += level.line->positions.size();
    benchmark::ClobberMemory();
  }
  // Average line points per step: 10, 12, 8 and 10 points over four steps give 10.
  state.counters["points"] = benchmark::Counter(static_cast<double>(points) / static_cast<double>(i));
  state.counters["polygons"] = level.polygons;
}

void BM_PathLineStep(benchmark::State& state) { runSteps(state, false); }
BENCHMARK(BM_PathLineStep)->Unit(benchmark::kMicrosecond);

void BM_PathLineStepWithFactorAndRemoveAfterReach(benchmark::State& state) { runSteps(state, true); }
BENCHMARK(BM_PathLineStepWithFactorAndRemoveAfterReach)->Unit(benchmark::kMicrosecond);

}  // namespace

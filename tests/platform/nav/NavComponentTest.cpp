// Navigation through the components: a level of NavWalkable boxes in a scene, built at
// its load, and agents walking it in the world's frame loop.

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavWalkable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace platform;

// Distance in the ground plane; height is ignored, so small differences between the mesh surface
// and the floor don't count.
float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 x 20 floor (top at y = 0, laid out as a unit box scaled by its transform) with a
// 4 x 4 obstacle block at the centre, an island floor at x = 30 that no path reaches,
// and an agent standing at (-6, 0, 0).
void buildLevel(World& world) {
  GameObject* settings = world.createObject("Navigation");
  auto* s = settings->addComponent<NavMeshSettings>();
  s->cellSize = 0.25f;
  s->cellHeight = 0.1f;

  GameObject* floor = world.createObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->transform().setLocalScale({20, 1, 20});
  floor->addComponent<NavWalkable>();

  GameObject* block = world.createObject("Block");
  // The centre is at half the height of 2, so the block stands on the floor from y = 0 to y = 2.
  block->transform().setPosition({0, 1, 0});
  auto* obstacle = block->addComponent<NavWalkable>();
  obstacle->size = {4, 2, 4};
  obstacle->obstacle = true;

  GameObject* island = world.createObject("Island");
  // Spans x = 27 to 33, while the floor ends at x = 10: a gap of 17 with nothing to walk on.
  island->transform().setPosition({30, -0.5f, 0});
  island->addComponent<NavWalkable>()->size = {6, 1, 6};

  GameObject* agent = world.createObject("Agent");
  agent->transform().setPosition({-6, 0, 0});
  agent->addComponent<NavMeshAgent>();
}

// A world with the level loaded and pointers to the parts the tests use. The pointers belong to
// the scene loaded last, so load() fetches them again each time.
struct Level {
  World world;
  NavSystem* nav = nullptr;
  GameObject* agentObject = nullptr;
  NavMeshAgent* agent = nullptr;

  Level() {
    auto source = std::make_shared<CodeSceneSource>();
    source->add("Level", buildLevel);
    // The same builder under a second name: loading it gives a different scene with identical
    // geometry, which the cache test relies on.
    source->add("Again", buildLevel);
    world.setSceneSource(source);
    load("Level");
  }
  void load(const char* scene) {
    EXPECT_TRUE(world.loadSceneNow(scene));
    // findSystem gives null when there is no such system rather than stopping the run, so a test
    // can assert on it.
    nav = world.findSystem<NavSystem>();
    agentObject = world.find("Agent");
    agent = agentObject ? agentObject->getComponent<NavMeshAgent>() : nullptr;
  }
};

// Looks at x and z alone. The block reaches 2 from the centre on both axes, and margin widens that
// square on each side.
bool insideBlock(const Vec3& p, float margin) {
  return std::abs(p.x) < 2.0f + margin && std::abs(p.z) < 2.0f + margin;
}

TEST(NavComponents, TheSceneLoadBuildsAMeshWhosePathsGoAroundTheObstacle) {
  Level level;
  ASSERT_NE(level.nav, nullptr);
  ASSERT_TRUE(level.nav->hasMesh());
  EXPECT_TRUE(level.nav->lastBuild().ok);

  const nav::NavPath path = level.nav->calculatePath({-6, 0, 0.2f}, {6, 0, -0.3f});
  ASSERT_TRUE(path.complete);
  // The straight line between the ends crosses the block, so at least one corner must lie between
  // them.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(flatDistance(path.corners.back(), {6, 0, -0.3f}), 1e-3f);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    for (int k = 0; k <= 50; ++k) {
      const Vec3 p = math::lerp(path.corners[i - 1], path.corners[i], static_cast<float>(k) / 50.0f);
      // Samples are taken along each segment because two corners can both be clear while the line
      // between them cuts the block. The margin of 0.3 is less than the agent radius of 0.5, which
      // leaves room for the coarseness of the cells.
      EXPECT_FALSE(insideBlock(p, 0.3f)) << "segment " << i << " at " << p.x << ", " << p.z;
      EXPECT_NEAR(p.y, 0.0f, 0.05f);
    }
  }
}

TEST(NavComponents, SamplingFindsTheNearestMeshPointWithinTheRadiusAndArea) {
  Level level;
  struct Case {
    const char* name;
    Vec3 point;
    float radius;
    nav::AreaMask mask;
    bool found;
  };
  // The floor ends at z = 10 and the mesh a radius earlier, near 9.5, so from z = 12 the nearest
  // point is about 2.5 away: inside a reach of 3, outside 1. The third case differs from the first
  // only in its mask, which leaves out the floor's area 0.
  const Case cases[] = {
      {"beyond the floor's edge, in reach", {0, 0, 12}, 3.0f, nav::kAllAreas, true},
      {"beyond the floor's edge, out of reach", {0, 0, 12}, 1.0f, nav::kAllAreas, false},
      {"area not admitted", {0, 0, 12}, 3.0f, ~nav::areaBit(0), false},
      {"above the floor", {5, 1.5f, 5}, 2.0f, nav::kAllAreas, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = level.nav->samplePosition(c.point, c.radius, c.mask);
    ASSERT_EQ(hit.has_value(), c.found);
    if (!hit) continue;
    EXPECT_NEAR(hit->position.y, 0.0f, 0.05f);
    EXPECT_LE(hit->position.z, 10.0f);
    // The distance is measured in three dimensions: for the point above the floor it is nearly all
    // height, about 1.5.
    EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-3f);
    EXPECT_LE(hit->distance, c.radius);
  }
}

TEST(NavComponents, AnAgentWalksInTheFrameLoopAndArrivesWithinItsStoppingDistance) {
  Level level;
  ASSERT_NE(level.agent, nullptr);
  level.agent->stoppingDistance = 1.0f;
  const Vec3 target(6, 0, 0);
  ASSERT_TRUE(level.agent->setDestination(target));
  EXPECT_TRUE(level.agent->hasPath());
  EXPECT_FALSE(level.agent->pathPending());
  EXPECT_FALSE(level.agent->isPathPartial());
  float remaining = level.agent->remainingDistance();
  // 12 is the straight distance from x = -6 to x = 6.
  EXPECT_GT(remaining, 12.0f);  // around the block, not through it

  int frames = 0;
  bool alwaysDown = true;
  // The frame limit keeps an agent that gets stuck from looping forever. The 0.05 beyond the
  // stopping distance lets the loop end even if the agent settles slightly short.
  while (frames < 600 && flatDistance(level.agentObject->transform().position(), target) > 1.05f) {
    level.world.step();
    ++frames;
    const float now = level.agent->remainingDistance();
    // One flag gathers the result over all frames, so a rise is reported once. The tolerance lets
    // rounding through.
    alwaysDown = alwaysDown && now <= remaining + 1e-4f;
    remaining = now;
    EXPECT_FALSE(insideBlock(level.agentObject->transform().position(), 0.2f));
  }
  EXPECT_TRUE(alwaysDown);
  level.world.run(1.0);  // it stays put once there
  const Vec3 end = level.agentObject->transform().position();
  EXPECT_LE(flatDistance(end, target), 1.05f);
  // The lower bound catches an agent that runs on past its stopping distance towards the target.
  EXPECT_GE(flatDistance(end, target), 0.9f);
  EXPECT_NEAR(level.agent->remainingDistance(), 1.0f, 0.05f);
  EXPECT_NEAR(end.y, 0.0f, 0.05f);
  EXPECT_LT(glm::length(level.agent->velocity()), 1e-3f);
}

TEST(NavComponents, AnArrivedAgentReportsNoMoreLeftThanItsStoppingDistance) {
  // Game code asks "remaining <= stopping" to learn that an agent is there; the motor
  // settles within a hair of the stopping distance, on either side of it.
  for (float stopping : {0.5f, 1.0f, 1.8f, 3.0f}) {
    for (const Vec3 target : {Vec3(6, 0, 0), Vec3(-6, 0, 7), Vec3(5, 0, -8)}) {
      SCOPED_TRACE(::testing::Message() << stopping << " to " << target.x << ", " << target.z);
      // A fresh level for each pair, so that every walk starts from (-6, 0, 0) at rest.
      Level level;
      level.agent->stoppingDistance = stopping;
      level.agent->acceleration = 40.0f;
      ASSERT_TRUE(level.agent->setDestination(target));
      level.world.run(8.0);
      // Compared without tolerance, as game code does: a remainder of 1.0001 with a stopping
      // distance of 1 would never count as arrived. The next check keeps the reported value from
      // being simply zero.
      EXPECT_LE(level.agent->remainingDistance(), level.agent->stoppingDistance);
      EXPECT_NEAR(level.agent->remainingDistance(), stopping, 0.05f);
    }
  }
}

TEST(NavComponents, ADisabledAgentNeitherMovesNorTakesADestination) {
  Level level;
  ASSERT_TRUE(level.agent->setDestination({6, 0, 6}));
  level.world.run(0.5);
  level.agent->setEnabled(false);
  const Vec3 held = level.agentObject->transform().position();
  level.world.run(1.0);
  EXPECT_EQ(level.agentObject->transform().position(), held);
  EXPECT_FALSE(level.agent->setDestination({6, 0, -6}));

  level.agent->setEnabled(true);
  level.world.run(0.5);
  // No destination is set after enabling, and the one offered meanwhile was refused, so moving on
  // shows that the earlier walk outlives being disabled.
  EXPECT_GT(flatDistance(level.agentObject->transform().position(), held), 0.5f);
}

TEST(NavComponents, AnUnreachableDestinationGivesThePartialPathToTheNearestReachablePoint) {
  Level level;
  const Vec3 onIsland(30, 0, 0);
  const nav::NavPath path = level.nav->calculatePath({-6, 0, 0}, onIsland);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(path.complete);
  EXPECT_NEAR(path.corners.back().x, 10.0f - 0.5f, 0.3f);  // the floor's edge less the radius

  ASSERT_TRUE(level.agent->setDestination(onIsland));
  EXPECT_TRUE(level.agent->isPathPartial());
  // What remains is measured to the end of the partial path, not to the island. The lengths are
  // comparable because the agent stands where the path above begins.
  EXPECT_NEAR(level.agent->remainingDistance(), path.length(), 0.05f);
  level.world.run(8.0);
  EXPECT_NEAR(level.agentObject->transform().position().x, path.corners.back().x, 0.1f);

  EXPECT_FALSE(level.agent->setDestination({0, 50, 0}));  // nowhere near the mesh
  EXPECT_FALSE(level.agent->hasPath());
}

TEST(NavComponents, LoadingTheSameLevelAgainTakesTheMeshFromTheCache) {
  Level level;
  level.load("Again");
  ASSERT_NE(level.nav, nullptr);
  EXPECT_TRUE(level.nav->lastBuild().ok);
  // Both scenes have the same geometry and settings, so the second load finds the first one's
  // mesh. The agent asked below is the new scene's, which shows the cached mesh can be walked.
  EXPECT_TRUE(level.nav->lastBuild().fromCache);
  EXPECT_TRUE(level.agent->setDestination({6, 0, 0}));
}

}  // namespace

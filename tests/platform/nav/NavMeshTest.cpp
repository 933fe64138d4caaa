/*
 * Builds navigation meshes from small generated levels and compares paths, nearest points,
 * raycasts and build reports with positions worked out by hand. A typical test fills a
 * NavGeometry, bakes it through built() and queries the result. Expected edges follow from
 * testSettings(): an agent radius of 0.5 plus a cell of 0.25 put a floor's open edge 0.75 inside
 * its rim. The build cache and its budget are static to NavMesh and outlive a test, so the tests
 * that count entries clear the cache first, and the one that changes the budget sets it again at
 * its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

#include "NavScenes.h"
#include "platform/nav/NavMesh.h"

namespace {

using namespace platform::nav;
using navtest::addFloor;
using navtest::addObstacle;
using navtest::horizontalDistance;
using navtest::kNoTurn;
using navtest::testSettings;

// Uses EXPECT because gtest's ASSERT macros need a void function, so after a failed build the test
// carries on with the mesh as returned. The default cache mode applies: geometry and settings that
// were built before may come back as shared data.
NavMesh built(const NavGeometry& g, const NavSettings& s = testSettings()) {
  NavMesh mesh;
  const NavBuildReport report = mesh.build(g, s);
  EXPECT_TRUE(report.ok) << report.error;
  return mesh;
}

// ---- paths around obstacles ------------------------------------------------------------

struct ObstacleCase {
  // Becomes the suffix of the generated test name, so it has to be unique within the list and made
  // of letters, digits or underscores.
  const char* name;
  // Full extents, halved where the footprint is checked. A height of zero is a valid, flat
  // obstacle.
  glm::vec3 size;
  float yawDegrees;
};

class PathAroundObstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(PathAroundObstacle, NoSegmentEntersTheObstacleOrItsClearance) {
  const ObstacleCase& c = GetParam();
  const glm::quat turn = glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 24.0f, 24.0f);
  addObstacle(g, {0.0f, 0.0f, 0.0f}, c.size, turn);
  const NavMesh mesh = built(g);

  // The ends are offset in z, yet the line between them passes x = 0 at z = 0.05, well inside each
  // of the footprints.
  const glm::vec3 from(-8.0f, 0.0f, 0.3f);
  const glm::vec3 to(8.0f, 0.0f, -0.2f);
  const NavPath path = mesh.findPath(from, to);
  ASSERT_TRUE(path.complete);
  // A straight path has two corners, its start and its end, so a third one proves a turn.
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the obstacle";
  EXPECT_LT(horizontalDistance(path.corners.front(), from), 1e-3f);
  EXPECT_LT(horizontalDistance(path.corners.back(), to), 1e-3f);

  // The mesh keeps agentRadius from the obstacle, less what voxels and edge simplification
  // take off; 0.35 of the 0.5 radius is the clearance no corner or segment may cut into.
  const float clearance = testSettings().agentRadius - 0.15f;
  const glm::quat inverse = glm::inverse(turn);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const glm::vec3 a = path.corners[i - 1];
    const glm::vec3 b = path.corners[i];
    // Samples lie about 5 cm apart: a 1 m segment is cut into about 20 steps. The minimum of 2
    // keeps the division below from dividing by zero when two corners coincide.
    const int samples = std::max(2, static_cast<int>(glm::distance(a, b) / 0.05f));
    for (int k = 0; k <= samples; ++k) {
      const glm::vec3 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(samples));
      // Distance from the footprint rectangle, in the obstacle's own frame.
      const glm::vec3 local = inverse * p;
      // Each axis counts what sticks out past the half extent, so a point inside the footprint
      // gets 0 and fails. For the 4 x 4 box, a point at (2.3, 2.3) gives 0.3 on both axes and a
      // distance of 0.42, which passes the 0.35 limit.
      const float dx = std::max(std::abs(local.x) - c.size.x * 0.5f, 0.0f);
      const float dz = std::max(std::abs(local.z) - c.size.z * 0.5f, 0.0f);
      ASSERT_GE(std::hypot(dx, dz), clearance) << "segment " << i << " passes (" << p.x << ", " << p.z << ")";
      // The path has to stay at floor level, which also rules out a route over the top of the 0.3
      // high kerb.
      EXPECT_NEAR(p.y, 0.0f, 0.05f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, PathAroundObstacle,
    ::testing::Values(ObstacleCase{"Box", {4.0f, 2.0f, 4.0f}, 0.0f},
                      ObstacleCase{"TurnedWall", {1.0f, 3.0f, 6.0f}, 30.0f},
                      // Lower than max climb: Recast alone would let agents step onto it.
                      ObstacleCase{"LowKerb", {3.0f, 0.3f, 5.0f}, 0.0f},
                      // A flat no-go marker lying on the floor.
                      ObstacleCase{"FlatMarker", {3.0f, 0.0f, 5.0f}, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// An agent 2.0 tall fits under a bottom at 2.75, so being marked as an obstacle must not be enough
// to cut the floor below. Exactly two corners means the path runs straight underneath.
TEST(PathAroundObstacle, ObstacleAboveHeadHeightDoesNotCarve) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 24.0f, 24.0f);
  g.addBox({0.0f, 3.0f, 0.0f}, kNoTurn, {4.0f, 0.5f, 4.0f}, kObstacle);  // bottom at 2.75
  const NavMesh mesh = built(g);
  const NavPath path = mesh.findPath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f});
  ASSERT_TRUE(path.complete);
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavMeshPath, CrossesTileBordersOnALargeLevel) {
  NavSettings s = testSettings();
  s.cellSize = 0.5f;
  s.tileSize = 32.0f;
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 120.0f, 40.0f);
  // Counted from the floor's rim at x = -60, tiles of 32 meet at -28, 4 and 36, so this wall
  // straddles a seam and the detour has to link polygons of different tiles.
  addObstacle(g, {4.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 30.0f});  // on the border of two tiles
  NavMesh mesh;
  const NavBuildReport report = mesh.build(g, s);
  ASSERT_TRUE(report.ok) << report.error;
  // The floor is 120 long and 120 / 32 = 3.75, so the tiles need at least four columns along x.
  EXPECT_GE(report.tiles, 4);
  const NavPath path = mesh.findPath({-50.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f});
  ASSERT_TRUE(path.complete);
  // The wall reaches 1 in x and 15 in z from its centre. The margin of 0.2 is well under the agent
  // radius, which leaves room for the coarse 0.5 cells used here.
  for (const glm::vec3& p : path.corners) EXPECT_FALSE(std::abs(p.x - 4.0f) < 1.2f && std::abs(p.z) < 15.2f);
  // The ends are 100 apart in a straight line, so any detour has to be longer.
  EXPECT_GT(path.length(), 100.0f);
}

// ---- unreachable destinations ----------------------------------------------------------

TEST(NavMeshPath, IslandGivesPartialPathToTheNearestReachablePoint) {
  NavGeometry g;
  addFloor(g, {-5.0f, 0.0f, 0.0f}, 10.0f, 10.0f);  // x in -10..0
  addFloor(g, {7.0f, 0.0f, 3.0f}, 6.0f, 6.0f);     // island, x in 4..10
  const NavMesh mesh = built(g);

  // Start and target differ in z, so an end at z = 3 shows that the stopping point is chosen by
  // the target and not by where the walk began.
  const NavPath path = mesh.findPath({-8.0f, 0.0f, -3.0f}, {7.0f, 0.0f, 3.0f});
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(path.complete);
  // The mainland's open edge is a drop-off: eroded by the radius plus the ledge cell, to
  // x = -0.75. The island centre is at z = 3.
  const glm::vec3 end = path.corners.back();
  EXPECT_NEAR(end.x, -0.75f, 0.1f);
  EXPECT_NEAR(end.z, 3.0f, 0.1f);
  EXPECT_NEAR(end.y, 0.0f, 0.05f);

  // The same start with a target on the mainland succeeds, which pins the partial result above on
  // the gap between the floors.
  const NavPath onMainland = mesh.findPath({-8.0f, 0.0f, -3.0f}, {-2.0f, 0.0f, 3.0f});
  EXPECT_TRUE(onMainland.complete);
}

TEST(NavMeshPath, PartialPathEndsAtTheClosestPointNotWhereTheSearchGotClosest) {
  // The search enters the spur close to the target, but the closest reachable ground is
  // the mainland's own edge further down.
  NavSettings s = testSettings();
  s.maxEdgeLength = 0.0f;  // long polygons, so the spur is entered once, near its root
  NavGeometry g;
  addFloor(g, {-5.0f, 0.0f, 0.0f}, 10.0f, 20.0f);  // x in -10..0, z in -10..10
  addFloor(g, {2.5f, 0.0f, 6.0f}, 5.0f, 4.0f);     // spur, x in 0..5, z in 4..8
  // Covers x 7..11 and z -10..-6, touching neither of the other floors.
  addFloor(g, {9.0f, 0.0f, -8.0f}, 4.0f, 4.0f);    // the target's island
  const NavMesh mesh = built(g, s);
  // The spur's walkable corner nearest to this target is (4.25, 4.75), about 14.5 away, while the
  // mainland's edge at (-0.75, -9) is 9.75 away. The path therefore has to end on the mainland,
  // even though the spur reaches further towards the target in x.
  const glm::vec3 target(9.0f, 0.0f, -9.0f);
  const NavPath path = mesh.findPath({-9.0f, 0.0f, 9.0f}, target);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(path.complete);
  const glm::vec3 end = path.corners.back();
  EXPECT_NEAR(end.x, -0.75f, 0.15f);
  EXPECT_NEAR(end.z, -9.0f, 0.15f);
}

TEST(NavMeshPath, AreasOutsideTheMaskAreNotCrossed) {
  NavGeometry g;
  addFloor(g, {-5.0f, 0.0f, 0.0f}, 10.0f, 10.0f, 0);
  // The ford spans the full width in z, so there is no way round it: a mask without area 2 splits
  // the level in two.
  addFloor(g, {1.0f, 0.0f, 0.0f}, 2.0f, 10.0f, 2);  // a ford, x in 0..2
  addFloor(g, {7.0f, 0.0f, 0.0f}, 10.0f, 10.0f, 0);
  const NavMesh mesh = built(g);
  const glm::vec3 from(-6.0f, 0.0f, 0.0f);
  const glm::vec3 to(8.0f, 0.0f, 0.0f);

  // Crossing with the default mask proves that the three floors are joined, so the next query can
  // fail because of the mask alone.
  EXPECT_TRUE(mesh.findPath(from, to).complete);
  const NavPath blocked = mesh.findPath(from, to, kAllAreas & ~areaBit(2));
  ASSERT_FALSE(blocked.empty());
  EXPECT_FALSE(blocked.complete);
  // The limit sits at the area border, x = 0, and not at -0.75: the ford is walkable ground, so
  // this side of it is not worn back like a drop-off.
  for (const glm::vec3& p : blocked.corners) EXPECT_LT(p.x, 0.05f);
}

TEST(NavMeshPath, MoreThanSixteenAreasNeverAdmitAnExcludedOne) {
  // Strips of areas 0..17 side by side along x. Polygons carry 16 filter bits, so areas
  // 15, 16 and 17 share one: excluding any of them closes all three to paths, while point
  // sampling still tells them apart.
  NavGeometry g;
  // Strip a covers x from 2a to 2a + 2, so area 14 starts at 28, area 15 at 30, area 16 at 32 and
  // area 17 at 34.
  for (int a = 0; a < 18; ++a)
    addFloor(g, {2.0f * static_cast<float>(a) + 1.0f, 0.0f, 0.0f}, 2.0f, 6.0f, static_cast<NavArea>(a));
  const NavMesh mesh = built(g);
  const glm::vec3 from(1.0f, 0.0f, 0.0f);
  const glm::vec3 to(35.0f, 0.0f, 0.0f);
  EXPECT_TRUE(mesh.findPath(from, to).complete);

  // The target at x = 33 lies in strip 16. Area 14 has a filter bit of its own, so the path may
  // run right up to x = 28, where strip 14 begins.
  const NavPath around14 = mesh.findPath(from, {33.0f, 0.0f, 0.0f}, kAllAreas & ~areaBit(14));
  EXPECT_FALSE(around14.complete);
  EXPECT_LT(around14.corners.back().x, 28.05f);

  const NavPath without16 = mesh.findPath(from, to, kAllAreas & ~areaBit(16));
  ASSERT_FALSE(without16.empty());
  EXPECT_FALSE(without16.complete);
  EXPECT_LT(without16.corners.back().x, 30.05f) << "stops before area 15, which shares 16's bit";

  // The last strip's walkable ground ends at 36 - 0.75 = 35.25, a quarter metre from the sample
  // point and well within the radius.
  const std::optional<NavHit> on17 = mesh.samplePosition({35.5f, 0.0f, 0.0f}, 1.0f, areaBit(17));
  ASSERT_TRUE(on17);
  EXPECT_EQ(on17->area, 17);
  // Strip 16 ends at x = 34, which is 1.5 away and out of reach. A hit here would mean that area
  // 17 was let in through the shared bit.
  EXPECT_FALSE(mesh.samplePosition({35.5f, 0.0f, 0.0f}, 1.0f, areaBit(16)));
}

TEST(NavMeshPath, AreaCostSteersAroundExpensiveGround) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 20.0f, 12.0f, 0);
  addFloor(g, {0.0f, 0.0f, 0.0f}, 4.0f, 4.0f, 4);  // mud on the straight line; the higher id wins
  NavMesh mesh = built(g);
  const glm::vec3 from(-8.0f, 0.0f, 0.0f);
  const glm::vec3 to(8.0f, 0.0f, 0.0f);
  // Before a cost is set the mud is no dearer than the floor, so the straight line wins.
  EXPECT_EQ(mesh.findPath(from, to).corners.size(), 2u);
  // The straight line now costs 12 + 4 * 20 = 92, against about 16.6 for a detour past the corners
  // of the mud. Costs belong to the query state, so no rebuild is needed.
  mesh.setAreaCost(4, 20.0f);
  const NavPath around = mesh.findPath(from, to);
  ASSERT_TRUE(around.complete);
  EXPECT_GT(around.corners.size(), 2u);
}

TEST(NavMeshPath, EndpointsOffTheMeshBeyondTheSnapDistanceGiveNoPath) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
  NavMesh mesh = built(g);
  // Walkable ground ends at x = 4.25. The target at 5.2 is 0.95 away and snaps, while those at 9
  // and -9 are 4.75 away and do not. Start and target are tried separately because either one
  // alone must void the path.
  mesh.setSnapDistance(1.0f);
  EXPECT_TRUE(mesh.findPath({-3.0f, 0.0f, 0.0f}, {5.2f, 0.0f, 0.0f}).complete);  // snaps to the edge
  EXPECT_TRUE(mesh.findPath({-3.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}).empty());
  EXPECT_TRUE(mesh.findPath({-9.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}).empty());
  EXPECT_TRUE(
      mesh.findPath({0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}, {3.0f, 0.0f, 0.0f}).empty());
}

// ---- nearest point ---------------------------------------------------------------------

struct SampleCase {
  const char* name;
  glm::vec3 point;
  float maxDistance;
  AreaMask mask;
  // Whether a hit is expected; when false, the test body returns before it reads the expected
  // point.
  bool hit;
  glm::vec3 expected;  // when hit
};

class SamplePosition : public ::testing::TestWithParam<SampleCase> {
 protected:
  // Built on first use and then shared by the cases. It is const, so no case can change what
  // another one sees.
  static const NavMesh& mesh() {
    static const NavMesh m = [] {
      NavGeometry g;
      // Walkable x, z in -4.25..4.25: an open edge loses the radius and the ledge cell.
      addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f, 3);
      return built(g);
    }();
    return m;
  }
};

TEST_P(SamplePosition, FindsTheNearestPointWithinTheRadiusOnAnAdmittedArea) {
  const SampleCase& c = GetParam();
  const std::optional<NavHit> hit = mesh().samplePosition(c.point, c.maxDistance, c.mask);
  // Comparing presence first also covers the cases that expect a miss, and it guards the
  // dereferences below.
  ASSERT_EQ(hit.has_value(), c.hit);
  if (!hit) return;
  EXPECT_NEAR(hit->position.x, c.expected.x, 0.06f);
  EXPECT_NEAR(hit->position.y, c.expected.y, 0.02f);
  EXPECT_NEAR(hit->position.z, c.expected.z, 0.06f);
  EXPECT_EQ(hit->area, 3);
  // The reported distance must be the 3D length to the returned position, not a horizontal one.
  EXPECT_NEAR(hit->distance, glm::distance(c.point, hit->position), 1e-4f);
  EXPECT_LE(hit->distance, c.maxDistance);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// With the edge at 4.25, a point at x = 6 is 1.75 away and inside a radius of 2, while x = 7 is
// 2.75 away and outside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SamplePosition,
    ::testing::Values(
        SampleCase{"Above", {1.0f, 0.6f, 2.0f}, 1.0f, kAllAreas, true, {1.0f, 0.0f, 2.0f}},
        SampleCase{"OffTheEdgeWithinRadius", {6.0f, 0.0f, 1.0f}, 2.0f, kAllAreas, true, {4.25f, 0.0f, 1.0f}},
        SampleCase{"OffTheEdgeBeyondRadius", {7.0f, 0.0f, 1.0f}, 2.0f, kAllAreas, false, {}},
        // 1 out and 1.5 up: each under 1.7, but 1.8 away in 3D.
        SampleCase{"MeasuredIn3D", {5.25f, 1.5f, 0.0f}, 1.7f, kAllAreas, false, {}},
        SampleCase{"MeasuredIn3DWithin", {5.25f, 1.5f, 0.0f}, 1.9f, kAllAreas, true, {4.25f, 0.0f, 0.0f}},
        SampleCase{"AreaMasked", {1.0f, 0.2f, 1.0f}, 1.0f, kAllAreas & ~areaBit(3), false, {}},
        SampleCase{"OnlyThatArea", {1.0f, 0.2f, 1.0f}, 1.0f, areaBit(3), true, {1.0f, 0.0f, 1.0f}},
        SampleCase{"NegativeRadius", {1.0f, 0.0f, 1.0f}, -1.0f, kAllAreas, false, {}},
        SampleCase{"NotFinite", {kNaN, 0.0f, 1.0f}, 1.0f, kAllAreas, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NavMeshSample, MaskPicksTheNearestAdmittedAreaNotTheNearestPolygon) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f, 0);
  addFloor(g, {0.0f, 1.0f, 0.0f}, 3.0f, 3.0f, 5);  // a platform one metre up
  const NavMesh mesh = built(g);
  // The floor is 0.2 straight below. The platform's walkable top ends at x = 1.5 - 0.75 = 0.75, so
  // its nearest point is about 2.4 away: still within the radius of 3, but found only if the mask
  // rejects the closer floor.
  const glm::vec3 beside(3.0f, 0.2f, 0.0f);
  const std::optional<NavHit> any = mesh.samplePosition(beside, 3.0f);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->area, 0);
  EXPECT_NEAR(any->distance, 0.2f, 0.01f);
  const std::optional<NavHit> platform = mesh.samplePosition(beside, 3.0f, areaBit(5));
  ASSERT_TRUE(platform);
  EXPECT_EQ(platform->area, 5);
  EXPECT_NEAR(platform->position.y, 1.0f, 0.06f);  // within half a cell height of an unaligned surface
}

// ---- raycast ---------------------------------------------------------------------------

TEST(NavMeshRaycast, StopsAtTheClearanceEdgeOfAnObstacle) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 20.0f, 20.0f);
  addObstacle(g, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  const NavMesh mesh = built(g);

  const std::optional<NavRaycastHit> blocked = mesh.raycast({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->blocked);
  // The face is at x = -1 and the radius takes 0.5. The ledge cell that widens the margin at a
  // drop-off does not apply to an obstacle standing on the floor.
  EXPECT_NEAR(blocked->position.x, -1.5f, 0.15f);
  // The normal points back towards the side the ray came from.
  EXPECT_NEAR(blocked->normal.x, -1.0f, 0.05f);

  // The clearance around the obstacle reaches about z = 1.5, so a ray along z = 4 runs free. A
  // free ray still returns a value, with blocked false and the end point as its position.
  const std::optional<NavRaycastHit> clear = mesh.raycast({-6.0f, 0.0f, 4.0f}, {6.0f, 0.0f, 4.0f});
  ASSERT_TRUE(clear);
  EXPECT_FALSE(clear->blocked);
  EXPECT_FLOAT_EQ(clear->fraction, 1.0f);
  EXPECT_NEAR(clear->position.x, 6.0f, 1e-3f);

  // The start is 30 off the floor. That gives no value at all, which callers must keep apart from
  // an unblocked ray.
  EXPECT_FALSE(mesh.raycast({0.0f, 0.0f, 40.0f}, {6.0f, 0.0f, 4.0f}));
}

// ---- surface height --------------------------------------------------------------------

TEST(NavMeshSurface, HeightsMatchTheGeometryNotTheVoxelTops) {
  NavGeometry g;
  // A height of 12.34 is no multiple of the 0.1 cell height, so an answer taken from the voxel
  // grid would show.
  addFloor(g, {0.0f, 12.34f, 0.0f}, 20.0f, 20.0f);
  // Centred at 12.0 and 0.68 thick, the slab has its top at 12.34, level with the floor quad.
  g.addBox({0.0f, 12.0f, 0.0f}, kNoTurn, {20.0f, 0.68f, 20.0f}, 0);  // the slab under it
  navtest::addRamp(g, 10.0f, 12.34f, 16.0f, 14.34f, 6.0f);
  const NavMesh mesh = built(g);
  for (const float x : {-9.0f, -3.0f, 0.0f, 5.0f, 9.0f}) {
    const std::optional<NavHit> hit = mesh.samplePosition({x, 12.5f, 1.0f}, 1.0f);
    ASSERT_TRUE(hit) << x;
    EXPECT_NEAR(hit->position.y, 12.34f, 0.01f) << x;
  }
  for (const float x : {11.0f, 13.0f, 15.0f}) {
    const std::optional<NavHit> hit = mesh.samplePosition({x, 14.0f, 0.0f}, 2.0f);
    ASSERT_TRUE(hit) << x;
    // The ramp rises 2 over a run of 6, one third per metre: x = 13 gives 12.34 + 1 = 13.34. The
    // tolerance is wider than on the flat because the surface between height samples is
    // approximated.
    EXPECT_NEAR(hit->position.y, 12.34f + (x - 10.0f) / 3.0f, 0.1f) << x;
  }
}

// ---- build cache -----------------------------------------------------------------------

TEST(NavMeshCache, SameGeometryAndSettingsReuseTheBuiltMesh) {
  // The hit and entry counts below are exact, so whatever earlier tests left in the cache has to
  // go.
  NavMesh::clearCache();
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 30.0f, 30.0f);
  addObstacle(g, {2.0f, 0.0f, 1.0f}, {3.0f, 2.0f, 3.0f});

  NavMesh first;
  const NavBuildReport a = first.build(g, testSettings());
  ASSERT_TRUE(a.ok);
  EXPECT_FALSE(a.fromCache);

  NavMesh again;  // the scene loaded a second time
  const NavBuildReport b = again.build(g, testSettings());
  ASSERT_TRUE(b.ok);
  EXPECT_TRUE(b.fromCache);
  EXPECT_TRUE(again.sharesDataWith(first));
  EXPECT_EQ(b.polygons, a.polygons);
  EXPECT_EQ(NavMesh::cacheStats().hits, 1u);
  EXPECT_EQ(NavMesh::cacheStats().entries, 1u);

  // Query state is per NavMesh: a cost on one does not leak into the other.
  again.setAreaCost(0, 5.0f);
  EXPECT_FLOAT_EQ(first.areaCost(0), 1.0f);

  first = NavMesh();  // the first scene unloads; the cache still holds the data
  NavMesh third;
  EXPECT_TRUE(third.build(g, testSettings()).fromCache);

  NavSettings other = testSettings();
  // A changed setting must miss the cache even though the geometry is the same, and below, changed
  // geometry must miss with the same settings.
  other.agentRadius = 0.6f;
  NavMesh wider;
  EXPECT_FALSE(wider.build(g, other).fromCache);
  // Changes a copy, because g is built once more below and must still match the cached entry.
  NavGeometry moved = g;
  addObstacle(moved, {-6.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  EXPECT_FALSE(wider.build(moved, testSettings()).fromCache);

  NavMesh bypass;
  EXPECT_FALSE(bypass.build(g, testSettings(), NavCache::Bypass).fromCache);
  EXPECT_FALSE(bypass.sharesDataWith(again));
  // Two separate builds of the same input have to agree in polygon count.
  EXPECT_EQ(bypass.polygonCount(), again.polygonCount());
}

TEST(NavMeshCache, EvictsPastItsBudgetWithoutTouchingMeshesInUse) {
  NavMesh::clearCache();
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 30.0f, 30.0f);
  NavMesh inUse;
  ASSERT_TRUE(inUse.build(g, testSettings()).ok);
  EXPECT_EQ(NavMesh::cacheStats().entries, 1u);

  // Lowering the budget evicts at once, without waiting for the next build.
  NavMesh::setCacheBudget(0);
  EXPECT_EQ(NavMesh::cacheStats().entries, 0u);
  // The mesh keeps its own hold on the data, so dropping the cache entry does not pull it away.
  EXPECT_TRUE(inUse.samplePosition({0.0f, 0.0f, 0.0f}, 1.0f));
  NavMesh next;
  EXPECT_FALSE(next.build(g, testSettings()).fromCache);
  EXPECT_EQ(NavMesh::cacheStats().entries, 0u);
  // The budget is static: left at 0, later builds in this process would find nothing to reuse.
  NavMesh::setCacheBudget(std::size_t{256} << 20);
}

// ---- empty meshes and errors -----------------------------------------------------------

void expectAnswersNothing(const NavMesh& mesh) {
  EXPECT_TRUE(mesh.empty());
  EXPECT_EQ(mesh.polygonCount(), 0);
  // The large radius makes a leftover polygon anywhere near the origin show up.
  EXPECT_FALSE(mesh.samplePosition({0.0f, 0.0f, 0.0f}, 100.0f));
  const NavPath path = mesh.findPath({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(path.complete);
  EXPECT_FALSE(mesh.raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
}

TEST(NavMeshBuild, EmptyOrUnwalkableGeometryGivesAnEmptyMeshThatAnswersNothing) {
  NavMesh mesh;
  expectAnswersNothing(mesh);  // never built

  // Having nothing to walk on is a valid result, not an error: the report is ok and the mesh is
  // empty.
  const NavBuildReport empty = mesh.build(NavGeometry{}, testSettings());
  EXPECT_TRUE(empty.ok);
  expectAnswersNothing(mesh);

  NavGeometry steep;
  navtest::addRamp(steep, 0.0f, 0.0f, 2.0f, 5.0f, 4.0f);  // 68 degrees
  NavGeometry onlyObstacles;
  addObstacle(onlyObstacles, {0.0f, 0.0f, 0.0f}, {5.0f, 1.0f, 5.0f});
  // The same mesh is rebuilt for each input, so each build has to replace the result before it.
  for (const NavGeometry* g : {&steep, &onlyObstacles}) {
    EXPECT_TRUE(mesh.build(*g, testSettings()).ok);
    expectAnswersNothing(mesh);
  }

  NavMesh moved = std::move(mesh);
  expectAnswersNothing(mesh);  // NOLINT(bugprone-use-after-move): a moved-from mesh is empty
}

struct BadSettings {
  const char* name;
  // A plain function pointer; the lambdas in the lists convert to it because they capture nothing.
  void (*change)(NavSettings&);
};

class NavMeshBuildErrors : public ::testing::TestWithParam<BadSettings> {};

TEST_P(NavMeshBuildErrors, AreReportedAndLeaveTheMeshEmpty) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
  // Starts from a mesh that works, so the failed build that follows has something to clear.
  NavMesh mesh = built(g);
  ASSERT_FALSE(mesh.empty());

  NavSettings s = testSettings();
  GetParam().change(s);
  const NavBuildReport report = mesh.build(g, s);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(report.error.empty());
  expectAnswersNothing(mesh);  // no stale mesh from before
}

// A height of 30 over cells of 0.1 makes 300 cells, past the limit of 255. NaN compares false with
// any number, so a range check such as radius < 0 does not catch it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBuildErrors,
    ::testing::Values(BadSettings{"ZeroCell", [](NavSettings& s) { s.cellSize = 0.0f; }},
                      BadSettings{"NegativeCellHeight", [](NavSettings& s) { s.cellHeight = -0.1f; }},
                      BadSettings{"NaNRadius", [](NavSettings& s) { s.agentRadius = kNaN; }},
                      BadSettings{"SlopeOver90", [](NavSettings& s) { s.maxSlope = 95.0f; }},
                      BadSettings{"ZeroHeight", [](NavSettings& s) { s.agentHeight = 0.0f; }},
                      BadSettings{"HeightOver255Cells", [](NavSettings& s) { s.agentHeight = 30.0f; }},
                      BadSettings{"ZeroTile", [](NavSettings& s) { s.tileSize = 0.0f; }}),
    [](const auto& param) { return std::string(param.param.name); });

class NavMeshBuildLimits : public ::testing::TestWithParam<BadSettings> {};

TEST_P(NavMeshBuildLimits, SettingsAtTheirLimitsStillBuild) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
  navtest::addRamp(g, 5.0f, 0.0f, 9.0f, 1.0f, 4.0f);
  NavSettings s = testSettings();
  GetParam().change(s);
  NavMesh mesh;
  // Bypassing the cache makes the builder itself run with these settings.
  const NavBuildReport report = mesh.build(g, s, NavCache::Bypass);
  EXPECT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(mesh.samplePosition({0.0f, 0.0f, 0.0f}, 0.5f));
}

// These values are extreme but valid. TinyTiles leaves 0.5 / 0.25 = 2 cells along a tile's side.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBuildLimits,
    ::testing::Values(BadSettings{"NoDetailSamples", [](NavSettings& s) { s.detailSampleDistance = 0.0f; }},
                      BadSettings{"NoDetailError", [](NavSettings& s) { s.detailMaxError = 0.0f; }},
                      BadSettings{"PointAgent", [](NavSettings& s) { s.agentRadius = 0.0f; }},
                      BadSettings{"NoClimb", [](NavSettings& s) { s.maxClimb = 0.0f; }},
                      BadSettings{"TinyTiles", [](NavSettings& s) { s.tileSize = 0.5f; }},
                      BadSettings{"NoRegionMinimum", [](NavSettings& s) { s.minRegionArea = 0.0f; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NavMeshBuild, GeometryTallerThanTheVoxelColumnIsAnError) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
  addFloor(g, {20.0f, 900.0f, 0.0f}, 10.0f, 10.0f);  // 9000 cell heights up
  NavMesh mesh;
  const NavBuildReport report = mesh.build(g, testSettings());
  EXPECT_FALSE(report.ok);
  // Looks for one word of the message, so the rest of the wording is free to change.
  EXPECT_NE(report.error.find("high"), std::string::npos);
  expectAnswersNothing(mesh);
}

TEST(NavMeshShare, AnotherQueryStateOverTheSameData) {
  NavGeometry g;
  addFloor(g, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
  NavMesh mesh;
  // With the cache bypassed, the common data seen below has to come from share().
  ASSERT_TRUE(mesh.build(g, testSettings(), NavCache::Bypass).ok);
  // Set before share(), since the worker is expected to start with the snap distance the mesh has
  // at that moment.
  mesh.setSnapDistance(1.5f);
  const NavMesh worker = mesh.share();
  EXPECT_TRUE(worker.sharesDataWith(mesh));
  EXPECT_FLOAT_EQ(worker.snapDistance(), 1.5f);
  // Clearing releases this mesh's hold alone; the worker must go on answering from the same data.
  mesh.clear();
  EXPECT_TRUE(mesh.empty());
  EXPECT_TRUE(worker.findPath({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 2.0f}).complete);
}

}  // namespace

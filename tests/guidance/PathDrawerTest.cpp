// The path line on a small navigation level: a 60 x 60 floor (top at y = 0) with a
// 4 x 4 block at the centre that routes across it bend around.

#include "GuidanceFixture.h"

#include "guidance/CheckPoints.h"
#include "guidance/PathDrawer.h"

#include "platform/nav/NavSystem.h"
#include "platform/nav/NavWalkable.h"
#include "platform/render/Renderers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace guidance_test;
using game::CheckPoints;
using game::PathDrawer;

// Checks the route line drawn across a small navigation level: its points, its visibility under
// the two flags and its texture scroll. PathLine leaves the owner inactive, so a test sets flags
// and positions first; start() then activates it and runs the world until the drawer reports that
// it has started. Each drawing lowers ofset by 0.01, so the tests use that field to count
// drawings. The tolerance is far below one such step, so a missing or extra drawing fails the
// comparison.
constexpr float kTolerance = 1e-5f;

// Each flag leaves one part out of the scene; without navigation neither the floor nor the block
// exists.
struct PathOptions {
  bool navigation = true;
  bool lineRenderer = true;
  bool player = true;
};

struct PathLine : Stage {
  GameObject* player = nullptr;
  GameObject* destination = nullptr;
  GameObject* owner = nullptr;
  PathDrawer* drawer = nullptr;
  // Stays null when the options leave the renderer out, so such a test must check it before use.
  LineRenderer* line = nullptr;
  std::shared_ptr<Material> asset = std::make_shared<Material>();

  explicit PathLine(const PathOptions& o = {}) {
    if (o.navigation) {
      GameObject* floor = object("Floor", {0, -0.5f, 0});
      floor->transform().setLocalScale({60, 1, 60});
      floor->addComponent<NavWalkable>();
      GameObject* block = object("Block", {0, 1, 0});
      auto* walls = block->addComponent<NavWalkable>();
      // Centred on the origin, it covers x and z from -2 to 2, right across the straight way from
      // the player at x = -10 to the destination at x = 10.
      walls->size = {4, 2, 4};
      walls->obstacle = true;
      // Comes after both walkables have been added and configured, since the mesh is built from
      // what the world holds at this point.
      world.system<NavSystem>().build();
    }
    player = object("Player", {-10, 0.5f, 0});
    destination = object("Destination", {10, 0, 0});
    owner = object("PathLine", {0, 0, 0});
    // Keeps the drawer from running until start(), by which time the references below and the
    // test's own flags are set.
    owner->setActive(false);
    if (o.lineRenderer) line = owner->addComponent<LineRenderer>();
    drawer = owner->addComponent<PathDrawer>();
    if (o.player) drawer->player = Ref<GameObject>(player);
    drawer->destination = Ref<GameObject>(destination);
    drawer->pathMaterial = asset;
  }

  // Activates the line and runs its first second.
  void start() {
    owner->setActive(true);
    // Gives up after 1.5 seconds without an assertion of its own. No drawing has been counted when
    // it returns: start() and one step give an ofset of -0.01.
    world.runUntil([this] { return drawer->IsSarted; }, 1.5);
  }
  void placePlayer(const Vec3& p) { player->transform().setPosition(p); }
  // Reads the scroll from the line's own material, to be compared with the drawer's ofset. It
  // needs a scene with a line renderer.
  float offset() { return line->materialAt(0)->mainTextureOffset.x; }
};

TEST(PathDrawer, AfterOneSecondTheRouteIsDrawnAtThePlayersHeightWithItsOwnMaterial) {
  PathLine p;
  p.owner->setActive(true);
  // Just short of the one-second delay; the wait below then allows up to 1.2 seconds in total.
  p.world.run(0.9);
  EXPECT_FALSE(p.drawer->IsSarted);
  EXPECT_EQ(p.line->positionCount(), 0);
  p.world.runUntil([&] { return p.line->positionCount() > 0; }, 0.3);
  EXPECT_TRUE(p.drawer->IsSarted);
  EXPECT_GE(p.world.time().time, 1.0);

  // Around the block: a bend at least.
  ASSERT_GE(p.line->positionCount(), 3);
  // The player's height of 0.5 plus 0.1, at every point, even at the destination's end where y is
  // 0.
  for (const Vec3& point : p.line->positions) EXPECT_FLOAT_EQ(point.y, 0.6f);
  const Vec3 first = p.line->positions.front();
  const Vec3 last = p.line->positions.back();
  EXPECT_NEAR(first.x, -10.0f, 0.2f);
  EXPECT_NEAR(first.z, 0.0f, 0.2f);
  EXPECT_NEAR(last.x, 10.0f, 0.2f);
  EXPECT_NEAR(last.z, 0.0f, 0.2f);

  // The line scrolls its own copy of the material; the shared asset stays put.
  EXPECT_NEAR(p.drawer->ofset, -0.01f, kTolerance);
  EXPECT_NEAR(p.offset(), -0.01f, kTolerance);
  EXPECT_EQ(p.asset->mainTextureOffset, Vec2(0.0f));
  EXPECT_TRUE(p.line->enabled());  // visibility is not the plain line's business
}

TEST(PathDrawer, WithTheDistanceFactorTheLineShowsOnlyBeyondIt) {
  struct Case {
    float distance;
    bool drawn;
  };
  const Case cases[] = {{9.99f, false}, {10.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    PathLine p;
    p.drawer->UseDistanceFactor = true;
    // At z = 15 the straight way misses the block, so only the distance differs between the rows.
    p.placePlayer({-5, 0, 15});
    p.destination->transform().setPosition({-5.0f + c.distance, 0, 15});
    // Starts in the opposite state, so the check below passes only if the drawer switched the line
    // itself.
    p.line->setEnabled(!c.drawn);
    p.start();
    p.world.step();
    EXPECT_EQ(p.line->enabled(), c.drawn);
    EXPECT_EQ(p.line->positionCount() > 0, c.drawn);
    EXPECT_NEAR(p.drawer->ofset, c.drawn ? -0.01f : 0.0f, kTolerance);
  }
}

TEST(PathDrawer, WithBothFlagsTheLineIsDrawnTwiceAStepUntilReachedThenHiddenForGood) {
  PathLine p;
  p.drawer->UseDistanceFactor = true;
  p.drawer->RemoveAfterReach = true;
  p.start();
  const float before = p.drawer->ofset;
  p.world.step();
  p.world.step();
  // Two steps with two drawings each: 4 x 0.01.
  EXPECT_NEAR(p.drawer->ofset, before - 0.04f, kTolerance);
  EXPECT_TRUE(p.line->enabled());
  EXPECT_FALSE(p.drawer->IsReached);

  // Five units from the destination, inside the factor of 10. The step marks it reached, hides the
  // line and draws nothing.
  p.placePlayer({5, 0, 0});
  p.world.step();
  EXPECT_TRUE(p.drawer->IsReached);
  EXPECT_FALSE(p.line->enabled());
  EXPECT_NEAR(p.drawer->ofset, before - 0.04f, kTolerance);

  // Beyond the factor again the first test still draws, and the second hides.
  p.placePlayer({-10, 0.5f, 0});
  for (int i = 1; i <= 2; ++i) {
    p.world.step();
    // One drawing a step now instead of two, because IsReached stays set and rules out the second
    // flag's drawing.
    EXPECT_NEAR(p.drawer->ofset, before - 0.04f - 0.01f * static_cast<float>(i), kTolerance);
    EXPECT_FALSE(p.line->enabled());
  }
}

TEST(PathDrawer, RemoveAfterReachAloneDrawsEveryStepUntilTheSceneSetsReached) {
  // Run from both states, because before the destination is reached this flag must neither show
  // nor hide the line.
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "line shown" : "line hidden");
    PathLine p;
    p.drawer->RemoveAfterReach = true;
    p.line->setEnabled(visible);
    p.start();
    const float before = p.drawer->ofset;
    // Without UseDistanceFactor the distance is not tested, so even standing on the destination
    // leaves IsReached false.
    p.placePlayer(p.destination->transform().position());  // at the destination itself
    p.world.step();
    p.world.step();
    EXPECT_NEAR(p.drawer->ofset, before - 0.02f, kTolerance);
    EXPECT_EQ(p.line->enabled(), visible);
    EXPECT_FALSE(p.drawer->IsReached);

    p.drawer->IsReached = true;
    // Switched on in both runs, otherwise the run that began hidden would pass the last check
    // without the drawer doing anything.
    p.line->setEnabled(true);
    p.world.step();
    EXPECT_NEAR(p.drawer->ofset, before - 0.03f, kTolerance);
    EXPECT_FALSE(p.line->enabled());
  }
}

TEST(PathDrawer, ALineOnTheChainsObjectLeadsToEachCheckpointInTurn) {
  PathLine p;
  GameObject* container = p.object("Checkpoints", {0, 0, 0});
  const Vec3 spots[] = {{-10, 0, 15}, {15, 0, 15}, {15, 0, -15}};
  std::vector<GameObject*> points;
  for (const Vec3& spot : spots) points.push_back(p.object("CP", spot, container));
  // Added and given its container while the owner is inactive; the drawer finds it on the same
  // object once started.
  auto* chain = p.owner->addComponent<CheckPoints>();
  chain->Cp_Container = Ref<GameObject>(container);
  p.start();
  ASSERT_EQ(p.drawer->Checkpoints.get(), chain);

  auto lineEnd = [&] { return p.line->positions.back(); };
  // Leaves y out, since the line runs at the player's height plus 0.1 while the spots lie at 0.
  auto near = [](const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z) < 0.2f; };
  // Each step draws to the destination it starts with, then takes the chain's current one.
  p.world.step();
  EXPECT_TRUE(near(lineEnd(), p.destination->transform().position()));
  EXPECT_EQ(p.drawer->destination.get(), points[0]);
  p.world.step();
  EXPECT_TRUE(near(lineEnd(), spots[0]));

  // With reached = 1 the chain moves to points[1]. The first step still ends at spots[0] and only
  // then changes the destination, so the second ends at spots[1].
  for (std::size_t reached = 1; reached < 3; ++reached) {
    SCOPED_TRACE(reached);
    chain->OnGetCP();
    p.world.step();
    EXPECT_TRUE(near(lineEnd(), spots[reached - 1]));
    EXPECT_EQ(p.drawer->destination.get(), points[reached]);
    p.world.step();
    EXPECT_TRUE(near(lineEnd(), spots[reached]));
  }

  chain->OnGetCP();  // past the last checkpoint: the destination stays
  ASSERT_EQ(chain->CP_Num, 3);
  p.world.step();
  // At index 3 the chain has no current checkpoint, and the drawer keeps its last destination
  // instead of taking a null one.
  EXPECT_EQ(p.drawer->destination.get(), points[2]);
  EXPECT_TRUE(near(lineEnd(), spots[2]));
}

TEST(PathDrawer, AFailedQueryKeepsTheOldPointsWhileTheTextureScrolls) {
  PathLine p;
  p.start();
  p.world.step();
  // A copy, not a reference, so the comparisons below are with the earlier route.
  const std::vector<Vec3> drawn = p.line->positions;
  ASSERT_FALSE(drawn.empty());
  const float before = p.drawer->ofset;

  // The floor reaches only 30 units from the centre, so no route leads here.
  GameObject* offMesh = p.object("Far away", {500, 0, 500});
  p.drawer->UpdateDestination(offMesh);
  p.world.step();
  EXPECT_EQ(p.line->positions, drawn);
  EXPECT_NEAR(p.drawer->ofset, before - 0.01f, kTolerance);

  // Back on the floor: the next query succeeds and replaces the points, so one failure does not
  // stop the drawer.
  GameObject* elsewhere = p.object("Elsewhere", {-10, 0, 20});
  p.drawer->UpdateDestination(elsewhere);
  p.world.step();
  EXPECT_NE(p.line->positions, drawn);
}

TEST(PathDrawer, MissingPartsSkipTheDrawingAndSayWhyOnce) {
  struct Case {
    const char* name;
    PathOptions options;
    bool scrolls;
  };
  const Case cases[] = {
      {"no navigation mesh", {.navigation = false}, true},
      {"no line renderer", {.lineRenderer = false}, false},
      {"no player", {.player = false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathLine p(c.options);
    // With both flags set and the player 20 units away, each step attempts two drawings.
    p.drawer->UseDistanceFactor = true;
    p.drawer->RemoveAfterReach = true;
    p.start();
    p.world.runFrames(3);
    if (p.line) {
      EXPECT_EQ(p.line->positionCount(), 0);
    }
    // Three frames with two drawings each give 0.06. A missing mesh does not stop the scroll,
    // while a missing renderer or player does.
    EXPECT_NEAR(p.drawer->ofset, c.scrolls ? -0.06f : 0.0f, kTolerance);
    // A missing renderer or player is logged once over all the frames; a missing mesh brings no
    // line from the drawer.
    EXPECT_EQ(Stage::logLinesWith("PathDrawer"), c.scrolls ? 0u : 1u);
    // Scene validation reports only the missing renderer; an unset player is no finding.
    EXPECT_EQ(p.findings("PathDrawer", *p.drawer).size(), c.options.lineRenderer ? 0u : 1u);
  }
}

}  // namespace

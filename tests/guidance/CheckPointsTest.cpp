// The checkpoint chain, advanced by a rider passing through the checkpoints' triggers.

#include "GuidanceFixture.h"

#include "guidance/CheckPoints.h"
#include "guidance/CheckTriggers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace guidance_test;
using game::CheckPoints;
using game::CheckTriggers;

// Moves a checkpoint chain forward through real trigger entries and checks its index, the active
// checkpoints, the log and the pick-up sound. Each test builds a Chain from these options, and its
// constructor steps the world once, so the chain has started before the first assertion. hit()
// then moves the rider, and the physics step turns the overlap into an advance. Where riding
// cannot reach the chain, a test calls OnGetCP directly.
struct ChainOptions {
  int count = 3;
  int start = 0;
  const char* checkpointTag = "CP";
  const char* riderTag = "Finish";
};

// Checkpoints 10 units apart along +x under one container, a chain pointing at them and a
// rider waiting well away from them.
struct Chain : Stage {
  GameObject* container = nullptr;
  std::vector<GameObject*> points;
  CheckPoints* chain = nullptr;
  GameObject* rider = nullptr;

  explicit Chain(const ChainOptions& o = {}) {
    {
      // Cp_Container and CP_Num can be assigned only after addComponent, so the whole scene is put
      // together in this scope before the world steps.
      World::Assembly hold(world);
      container = object("Checkpoints", {0, 0, 0});
      for (int i = 0; i < o.count; ++i) {
        // With count 3 the checkpoints sit at x = 10, 20 and 30. Their boxes are 2 wide, so the
        // rider touches one at a time.
        GameObject* cp = object("CP" + std::to_string(i), {10.0f * static_cast<float>(i + 1), 0, 0}, container);
        cp->setTag(o.checkpointTag);
        auto* box = cp->addComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        cp->addComponent<CheckTriggers>();
        points.push_back(cp);
      }
      chain = object("Chain", {0, 0, 0})->addComponent<CheckPoints>();
      chain->Cp_Container = Ref<GameObject>(container);
      chain->CP_Num = o.start;
    }
    rider = Stage::rider(o.riderTag, {-50, 0, 0});
    world.step();  // the chain starts
  }

  // The rider jumps instead of travelling, so checkpoints between the two positions are not
  // touched.
  void rideTo(const Vec3& p) {
    rider->transform().setPosition(p);
    world.step();
  }
  // Leaves and re-enters checkpoint i: one trigger entry.
  void hit(std::size_t i) {
    // A rider already inside the box would give no new entry, and hitting checkpoint 2 twice in a
    // row depends on one.
    rideTo({-50, 0, 0});
    rideTo(points[i]->transform().position());
  }
  // Dereferences each plain pointer in points, so it must not be called once a checkpoint has been
  // destroyed.
  std::vector<bool> active() const {
    std::vector<bool> out;
    for (GameObject* p : points) out.push_back(p->activeSelf());
    return out;
  }
};

using Flags = std::vector<bool>;

TEST(CheckPoints, ThreeCheckpointsAdvanceOneAtATimeAndTheFourthHitDoesNothing) {
  Chain c;
  AudioSource* pickup = c.soundManagerWithPickup();
  EXPECT_EQ(CheckPoints::instance.get(), c.chain);
  EXPECT_EQ(c.chain->Cp.size(), 3u);
  EXPECT_EQ(c.active(), (Flags{true, false, false}));

  struct Step {
    std::size_t hit;
    int cpNum;
    Flags active;
    // A running total since the Stage cleared the log, so 1 in the last row means no second line.
    std::size_t completeLines;
  };
  const Step steps[] = {
      {0, 1, {false, true, false}, 0},
      {1, 2, {false, false, true}, 0},
      {2, 3, {false, false, true}, 1},  // the last one stays active
      {2, 3, {false, false, true}, 1},  // past the end: nothing moves, nothing is logged
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "hit on checkpoint " << s.hit << ", expecting CP_Num " << s.cpNum);
    // The clip lasts a second and a hit takes two short frames, so without this the previous hit's
    // sound would satisfy the check below.
    pickup->stop();
    c.hit(s.hit);
    EXPECT_EQ(c.chain->CP_Num, s.cpNum);
    EXPECT_EQ(c.active(), s.active);
    EXPECT_EQ(log::count("Level Complete"), s.completeLines);
    EXPECT_TRUE(pickup->isPlaying());  // every hit, the ignored fourth one too
  }
  // CP_Num 3 is one past the list, so there is no current checkpoint although the last one is
  // still active.
  EXPECT_EQ(c.chain->current(), nullptr);
}

TEST(CheckPoints, OnlyARiderTaggedFinishOnACheckpointTaggedCpCounts) {
  struct Case {
    const char* name;
    const char* riderTag;
    const char* checkpointTag;
  };
  // Each row gets one tag wrong and keeps the other right, so both conditions are tested alone.
  const Case cases[] = {
      {"rider tagged Player", "Player", "CP"},
      {"checkpoint left untagged", "Finish", "Untagged"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c({.checkpointTag = k.checkpointTag, .riderTag = k.riderTag});
    AudioSource* pickup = c.soundManagerWithPickup();
    c.hit(0);
    EXPECT_EQ(c.chain->CP_Num, 0);
    EXPECT_EQ(c.active(), (Flags{true, false, false}));
    EXPECT_FALSE(pickup->isPlaying());
  }
}

TEST(CheckPoints, PickupPlaysWithoutAChainAndTheChainAdvancesWithoutASoundManager) {
  {
    SCOPED_TRACE("no chain");
    Chain c;
    AudioSource* pickup = c.soundManagerWithPickup();
    // The chain has its own object, so the checkpoints and their triggers outlive it and can still
    // be hit.
    c.world.destroy(&c.chain->gameObject());
    c.world.step();
    ASSERT_FALSE(CheckPoints::instance);
    c.hit(0);
    EXPECT_TRUE(pickup->isPlaying());
  }
  {
    SCOPED_TRACE("no sound manager");
    // The Stage of the block above reset SoundsManager::instance when it went out of scope.
    Chain c;
    c.hit(0);
    EXPECT_EQ(c.chain->CP_Num, 1);
    EXPECT_EQ(c.active(), (Flags{false, true, false}));
  }
}

TEST(CheckPoints, AChainThatCannotHoldItsInvariantStaysInertWithOneLogLine) {
  struct Case {
    const char* name;
    int count;
    int start;
  };
  // With 3 checkpoints a start must be 0 to 2. A 3 is what a finished chain holds, but it is
  // refused as a start.
  const Case cases[] = {
      {"empty container", 0, 0},
      {"start below the list", 3, -1},
      {"start past the list", 3, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c({.count = k.count, .start = k.start});
    EXPECT_EQ(Stage::logLinesWith("CheckPoints"), 1u);
    EXPECT_EQ(Stage::logLinesWith("inert"), 1u);
    const Flags authored(static_cast<std::size_t>(k.count), true);
    EXPECT_EQ(c.active(), authored);  // left as the scene had them
    // An empty container leaves no points[0] to ride to, so that row relies on the direct call
    // alone.
    if (k.count > 0) c.hit(0);
    c.chain->OnGetCP();
    EXPECT_EQ(c.chain->CP_Num, k.start);
    EXPECT_EQ(c.active(), authored);
    EXPECT_EQ(c.chain->current(), nullptr);
    EXPECT_EQ(log::count("Level Complete"), 0u);

    // Scene validation names the same fault.
    const std::vector<RuleFinding> findings = c.findings("CheckPoints", *c.chain);
    ASSERT_EQ(findings.size(), 1u);
    // For the empty container a start of 0 is out of range too, yet only the container is
    // reported.
    EXPECT_EQ(findings[0].path, k.count == 0 ? "Cp_Container" : "CP_Num");
  }
}

TEST(CheckPoints, ADestroyedCheckpointIsSkippedWithoutStoppingTheChain) {
  Chain c;
  c.world.destroy(c.points[1]);
  c.world.step();
  c.hit(0);
  EXPECT_EQ(c.chain->CP_Num, 1);
  EXPECT_FALSE(c.points[0]->activeSelf());
  // The destroyed checkpoint keeps its slot: the index stops at 1, with nothing there to return.
  EXPECT_EQ(c.chain->current(), nullptr);
  // There is no checkpoint 1 left to ride into, so the chain is advanced by hand, from 1 to 2.
  c.chain->OnGetCP();
  EXPECT_EQ(c.chain->CP_Num, 2);
  EXPECT_TRUE(c.points[2]->activeSelf());
  EXPECT_EQ(c.chain->current(), c.points[2]);
}

}  // namespace

/*
 * Checks which events CollisionWorld::updateOverlaps returns as bodies move, appear, vanish or
 * change their settings. A change made through calls such as setPose, setEnabled or setLayer shows
 * up in the list returned by the next update, which reports differences and not the pairs that
 * simply persist. Many tests therefore make a first update to establish a pair, change one thing
 * and then compare the whole list, order included. In the expected events the ball or crate comes
 * first and the zone or wall it meets comes second.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace physics_test;

// Takes each body next to its user id, while OverlapEvent wants both bodies first and both user
// ids after them. Swapping the two pairs gives a different event, since comparisons depend on
// which body is named first.
OverlapEvent event(OverlapKind kind, BodyId body, std::uint64_t bodyUser, BodyId other,
                   std::uint64_t otherUser) {
  return {kind, body, other, bodyUser, otherUser};
}

// The zone's faces are at x = -1 and +1 and the ball's radius is 0.5, so they overlap while the
// ball's centre is between -1.5 and +1.5. The ball moves in steps of 0.1, which is why the
// positions are checked to within one step.
TEST(CollisionOverlaps, SphereCrossingATriggerBeginsOnceAndEndsOnce) {
  CollisionWorld world;
  const BodyId trigger = world.addBody(zone({0, 0, 0}, {2, 2, 2}, 100));
  const BodyId sphere = world.addBody(ball({-5, 0, 0}, 0.5f, 1));

  std::vector<OverlapEvent> seen;
  std::vector<float> seenAt;
  for (int i = 0; i <= 100; ++i) {
    const float x = -5.0f + 0.1f * static_cast<float>(i);
    world.setPose(sphere, at({x, 0, 0}));
    for (const OverlapEvent& e : world.updateOverlaps()) {
      seen.push_back(e);
      seenAt.push_back(x);
    }
  }
  // This has to be an ASSERT: the checks below index seenAt[0] and seenAt[1], which exist only if
  // exactly two events came.
  ASSERT_EQ(seen, (std::vector<OverlapEvent>{
                      event(OverlapKind::TriggerBegin, sphere, 1, trigger, 100),
                      event(OverlapKind::TriggerEnd, sphere, 1, trigger, 100)}));
  // Begins on first touch of the face at x = -1, ends once clear of x = +1.
  EXPECT_NEAR(seenAt[0], -1.5f, 0.1f);
  EXPECT_NEAR(seenAt[1], 1.5f, 0.1f);
}

// Both rounds expect id 3 before id 7, though the body with id 3 is created first in one round and
// second in the other.
TEST(CollisionOverlaps, OrderIsByEnteringUserIdWhateverTheCreationOrder) {
  for (const bool lowFirst : {true, false}) {
    SCOPED_TRACE(lowFirst ? "low id created first" : "high id created first");
    CollisionWorld world;
    const BodyId trigger = world.addBody(zone({0, 0, 0}, {4, 2, 2}, 50));
    const BodyId first = world.addBody(ball({-10, 0, 0}, 0.5f, lowFirst ? 3 : 7));
    const BodyId second = world.addBody(ball({10, 0, 0}, 0.5f, lowFirst ? 7 : 3));
    const BodyId low = lowFirst ? first : second;
    const BodyId high = lowFirst ? second : first;
    EXPECT_TRUE(world.updateOverlaps().empty());

    // The high id is moved in first, so the order of the setPose calls cannot produce the expected
    // order either.
    world.setPose(high, at({1, 0, 0}));
    world.setPose(low, at({-1, 0, 0}));
    EXPECT_EQ(world.updateOverlaps(),
              (std::vector<OverlapEvent>{event(OverlapKind::TriggerBegin, low, 3, trigger, 50),
                                         event(OverlapKind::TriggerBegin, high, 7, trigger, 50)}));
  }
}

TEST(CollisionOverlaps, EndsComeBeforeBeginsInOneUpdate) {
  CollisionWorld world;
  const BodyId left = world.addBody(zone({-2, 0, 0}, {2, 2, 2}, 10));
  const BodyId right = world.addBody(zone({2, 0, 0}, {2, 2, 2}, 11));
  const BodyId sphere = world.addBody(ball({-2, 0, 0}, 0.25f, 1));
  ASSERT_EQ(world.updateOverlaps().size(), 1u);

  // One jump takes the ball out of the left zone (x -3 to -1) and into the right one (x 1 to 3),
  // so a single update has both an end and a begin to report.
  world.setPose(sphere, at({2, 0, 0}));
  EXPECT_EQ(world.updateOverlaps(),
            (std::vector<OverlapEvent>{event(OverlapKind::TriggerEnd, sphere, 1, left, 10),
                                       event(OverlapKind::TriggerBegin, sphere, 1, right, 11)}));
}

// Adding a body reports nothing by itself. The pair is found by the next update, and the one after
// that is empty because nothing changed.
TEST(CollisionOverlaps, ABodyAppearingInsideBeginsAtTheNextUpdateOnly) {
  CollisionWorld world;
  const BodyId trigger = world.addBody(zone({0, 0, 0}, {2, 2, 2}, 100));
  EXPECT_TRUE(world.updateOverlaps().empty());

  const BodyId sphere = world.addBody(ball({0, 0, 0}, 0.5f, 1));
  EXPECT_EQ(world.updateOverlaps(), (std::vector<OverlapEvent>{event(
                                        OverlapKind::TriggerBegin, sphere, 1, trigger, 100)}));
  EXPECT_TRUE(world.updateOverlaps().empty());

  // A static zone placed later around a resting body enters it just the same.
  const BodyId later = world.addBody(zone({0, 0, 0}, {4, 4, 4}, 101));
  EXPECT_EQ(world.updateOverlaps(), (std::vector<OverlapEvent>{event(
                                        OverlapKind::TriggerBegin, sphere, 1, later, 101)}));
}

TEST(CollisionOverlaps, DisablingOrRemovingEndsPairsAsAsked) {
  struct Case {
    const char* name;
    bool remove;
    PairEnd pairEnd;
    bool endReported;
  };
  const Case cases[] = {
      {"disable, report", false, PairEnd::Report, true},
      {"disable, silent", false, PairEnd::Silent, false},
      {"remove, report", true, PairEnd::Report, true},
      {"remove, silent", true, PairEnd::Silent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld world;
    const BodyId trigger = world.addBody(zone({0, 0, 0}, {2, 2, 2}, 100));
    const BodyId sphere = world.addBody(ball({0, 0, 0}, 0.5f, 1));
    // The pair must be known to the world first; without this update there would be no pair to end
    // and the reporting cases would have nothing to report.
    ASSERT_EQ(world.updateOverlaps().size(), 1u);

    if (c.remove) {
      world.removeBody(sphere, c.pairEnd);
    } else {
      world.setEnabled(sphere, false, c.pairEnd);
    }
    const std::vector<OverlapEvent> expected =
        c.endReported ? std::vector<OverlapEvent>{event(OverlapKind::TriggerEnd, sphere, 1,
                                                        trigger, 100)}
                      : std::vector<OverlapEvent>{};
    EXPECT_EQ(world.updateOverlaps(), expected);

    // Nothing more while it is gone, however it moves.
    world.setPose(sphere, at({0.2f, 0, 0}));
    world.setPose(trigger, at({0.1f, 0, 0}));
    EXPECT_TRUE(world.updateOverlaps().empty());
    EXPECT_FALSE(world.isEnabled(sphere));
  }
}

TEST(CollisionOverlaps, ReEnabledBodyBeginsAgain) {
  CollisionWorld world;
  const BodyId trigger = world.addBody(zone({0, 0, 0}, {2, 2, 2}, 100));
  const BodyId sphere = world.addBody(ball({0, 0, 0}, 0.5f, 1));
  ASSERT_EQ(world.updateOverlaps().size(), 1u);

  // Leaving out the PairEnd argument reports the end, as the first expected event shows. No update
  // runs between the two calls, so the world has to remember the break: comparing only the
  // overlaps before and after would show no change at all.
  world.setEnabled(trigger, false);
  world.setEnabled(trigger, true);
  // Gone and back between two updates: the old pair ends, the new one begins.
  EXPECT_EQ(world.updateOverlaps(),
            (std::vector<OverlapEvent>{event(OverlapKind::TriggerEnd, sphere, 1, trigger, 100),
                                       event(OverlapKind::TriggerBegin, sphere, 1, trigger, 100)}));
}

TEST(CollisionOverlaps, SilenceDropsAnEndAlreadyWaiting) {
  CollisionWorld world;
  world.addBody(zone({0, 0, 0}, {2, 2, 2}, 100));
  const BodyId sphere = world.addBody(ball({0, 0, 0}, 0.5f, 1));
  ASSERT_EQ(world.updateOverlaps().size(), 1u);

  // Disabling with Report leaves an end waiting for the next update. Removing the same body with
  // Silent must withdraw that end, not merely avoid adding another.
  world.setEnabled(sphere, false, PairEnd::Report);
  world.removeBody(sphere, PairEnd::Silent);
  EXPECT_TRUE(world.updateOverlaps().empty());
}

// The wall's face is at x = -1 and the crate's half width is 0.5, so they touch once the crate's
// centre passes -1.5. The crate is the moving body and is therefore the first one named in the
// event.
TEST(CollisionOverlaps, SolidBoxesReportContactBeginOncePerTouch) {
  CollisionWorld world;
  const BodyId wall = world.addBody(box({0, 0, 0}, {2, 2, 2}, 10));
  const BodyId crate = world.addBody(box({-3, 0, 0}, {1, 1, 1}, 20, Motion::Moving));

  // Moves the crate in 20 equal steps with an update after each, and gathers the events of the
  // whole slide. From -3 to -1.2 the step is 0.09, so contact starts at step 17 (x = -1.47) and
  // steps 18 to 20 must add nothing.
  auto slideTo = [&](float from, float to) {
    std::vector<OverlapEvent> seen;
    const float step = (to - from) / 20.0f;
    for (int i = 1; i <= 20; ++i) {
      world.setPose(crate, at({from + step * static_cast<float>(i), 0, 0}));
      for (const OverlapEvent& e : world.updateOverlaps()) seen.push_back(e);
    }
    return seen;
  };
  const std::vector<OverlapEvent> touch{
      event(OverlapKind::ContactBegin, crate, 20, wall, 10)};
  EXPECT_EQ(slideTo(-3.0f, -1.2f), touch);   // in, and pressing further in
  EXPECT_TRUE(slideTo(-1.2f, -4.0f).empty());  // contacts have no end
  EXPECT_EQ(slideTo(-4.0f, -1.4f), touch);     // a new touch is a new begin
}

// The ground's top is at y = 0 and the zone reaches down to y = -1, so the two overlap throughout.
// Only the motion type decides whether they form a pair, and changing it starts or ends the pair
// at the next update without either body moving.
TEST(CollisionOverlaps, StaticBodiesNeverPairWithEachOther) {
  CollisionWorld world;
  world.addBody(box({0, -1, 0}, {10, 2, 10}, 1));  // ground
  const BodyId zoneOnGround = world.addBody(zone({0, 0, 0}, {2, 2, 2}, 2));
  EXPECT_TRUE(world.updateOverlaps().empty());
  world.setPose(zoneOnGround, at({1, 0, 0}));
  EXPECT_TRUE(world.updateOverlaps().empty());

  ASSERT_TRUE(world.setMotion(zoneOnGround, Motion::Moving));
  EXPECT_EQ(world.updateOverlaps().size(), 1u);
  ASSERT_TRUE(world.setMotion(zoneOnGround, Motion::Static));
  EXPECT_EQ(world.updateOverlaps().size(), 1u);  // the end
}

TEST(CollisionOverlaps, LayerMatrixAndIgnoredPairsFilterPairs) {
  CollisionWorld world;
  BodyDesc zoneDesc = zone({0, 0, 0}, {2, 2, 2}, 100);
  zoneDesc.layer = 9;
  BodyDesc sphereDesc = ball({0, 0, 0}, 0.5f, 1);
  sphereDesc.layer = 8;
  // Set as (8, 9) and read back as (9, 8): the layer matrix is symmetric, so the order of the
  // arguments does not matter.
  world.setLayersCollide(8, 9, false);
  EXPECT_FALSE(world.layersCollide(9, 8));
  const BodyId trigger = world.addBody(zoneDesc);
  const BodyId sphere = world.addBody(sphereDesc);
  EXPECT_TRUE(world.updateOverlaps().empty());

  world.setLayersCollide(9, 8, true);
  const std::vector<OverlapEvent> begin{event(OverlapKind::TriggerBegin, sphere, 1, trigger, 100)};
  const std::vector<OverlapEvent> end{event(OverlapKind::TriggerEnd, sphere, 1, trigger, 100)};
  EXPECT_EQ(world.updateOverlaps(), begin);
  // The pair was allowed as 8 with 9 and is still allowed as 9 with 9. A layer change that leaves
  // a pair allowed must not end and restart it.
  world.setLayer(sphere, 9);  // 9 meets 9
  EXPECT_TRUE(world.updateOverlaps().empty());
  world.setLayersCollide(9, 9, false);
  EXPECT_EQ(world.updateOverlaps(), end);

  world.setLayersCollide(9, 9, true);
  ASSERT_EQ(world.updateOverlaps(), begin);
  // Ignoring is symmetric as well: it is set as (sphere, trigger) and lifted as (trigger, sphere).
  // The bodies rest in place all the while, so the events come from the filter alone.
  world.setPairIgnored(sphere, trigger, true);
  EXPECT_EQ(world.updateOverlaps(), end);
  world.setPairIgnored(trigger, sphere, false);
  EXPECT_EQ(world.updateOverlaps(), begin);
}

TEST(CollisionOverlaps, ChangingTheTriggerFlagChangesThePairKind) {
  CollisionWorld world;
  const BodyId trigger = world.addBody(zone({0, 0, 0}, {2, 2, 2}, 100));
  const BodyId sphere = world.addBody(ball({0, 0, 0}, 0.5f, 1));
  ASSERT_EQ(world.updateOverlaps().size(), 1u);

  // A pair does not change kind in place. The trigger pair ends and a contact pair begins in the
  // same update, so a listener to trigger events still gets its end.
  world.setTrigger(trigger, false);
  EXPECT_EQ(world.updateOverlaps(),
            (std::vector<OverlapEvent>{event(OverlapKind::TriggerEnd, sphere, 1, trigger, 100),
                                       event(OverlapKind::ContactBegin, sphere, 1, trigger, 100)}));
}

// Shapes whose boxes overlap but whose exact shapes may not.
TEST(CollisionOverlaps, PairsFollowTheExactShapes) {
  struct Case {
    const char* name;
    Shape fixed;
    Pose fixedPose;
    Shape mover;
    glm::vec3 moverAt;
    bool overlaps;
  };
  const Shape unitBox = Shape::box({0, 0, 0}, {2, 2, 2});
  const Shape halfBall = Shape::sphere({0, 0, 0}, 0.5f);
  const Shape upright = Shape::capsule({0, 0, 0}, 0.5f, 2.0f);
  const Shape alongX = Shape::capsule({0, 0, 0}, 0.5f, 4.0f, Axis::X);
  const Shape alongZ = Shape::capsule({0, 0, 0}, 0.5f, 4.0f, Axis::Z);
  const Shape smallBox = Shape::box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // Turned by 45 degrees, the box has a corner edge on the x axis at 1.414, while along the
  // diagonal its face is still at distance 1. A ball at (1.2, 0, 1.2) is 1.697 out, leaving a gap
  // of 0.697, more than its radius of 0.5. At (0.9, 0, 0.9) the gap is 0.273 and they overlap.
  const Pose yaw45 = at({0, 0, 0}, degreesAbout(45, {0, 1, 0}));
  const Pose roll45 = at({0, 0, 0}, degreesAbout(45, {0, 0, 1}));
  Pose stretched;
  stretched.scale = {2, 1, 1};
  Pose tall;
  tall.scale = {1, 3, 1};
  const Pose origin;
  // Most cases come in pairs, one on each side of a limit. Exact touch counts as overlap: two
  // balls of radius 0.5 meet at distance 1.0 but not at 1.001. For the small box by the diamond,
  // the nearest corner projects to 1.414 - 0.354 = 1.061, beyond the face at 1, and for 0.9 to
  // 0.919, inside it. A ball scaled by (1, 3, 1) becomes a ball of radius 1.5, so it reaches
  // another of 0.5 at 1.9.
  const Case cases[] = {
      {"ball off a turned box's corner", unitBox, yaw45, halfBall, {1.2f, 0, 1.2f}, false},
      {"ball on a turned box's face", unitBox, yaw45, halfBall, {0.9f, 0, 0.9f}, true},
      {"balls touching", halfBall, origin, halfBall, {1.0f, 0, 0}, true},
      {"balls a millimetre apart", halfBall, origin, halfBall, {1.001f, 0, 0}, false},
      {"capsule beside a box", unitBox, origin, upright, {1.45f, 0, 0}, true},
      {"capsule clear of a box", unitBox, origin, upright, {1.55f, 0, 0}, false},
      {"lying capsule over a box", unitBox, origin, alongX, {0, 1.45f, 0}, true},
      {"lying capsule clear above", unitBox, origin, alongX, {0, 1.55f, 0}, false},
      {"crossed capsules apart", alongX, origin, alongZ, {0, 1.05f, 0}, false},
      {"crossed capsules touching", alongX, origin, alongZ, {0, 0.95f, 0}, true},
      {"box off a diamond's edge", unitBox, roll45, smallBox, {1.0f, 1.0f, 0}, false},
      {"box into a diamond's edge", unitBox, roll45, smallBox, {0.9f, 0.9f, 0}, true},
      {"stretched box reaches", Shape::box({0, 0, 0}, {1, 1, 1}), stretched, halfBall, {1.45f, 0, 0}, true},
      {"stretched box ends", Shape::box({0, 0, 0}, {1, 1, 1}), stretched, halfBall, {1.55f, 0, 0}, false},
      {"tall ball takes the largest scale", halfBall, tall, halfBall, {0, 1.9f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps bodies of earlier cases from adding pairs to the count.
    CollisionWorld world;
    BodyDesc fixed;
    fixed.shape = c.fixed;
    fixed.pose = c.fixedPose;
    fixed.trigger = true;
    fixed.motion = Motion::Static;
    BodyDesc mover;
    mover.shape = c.mover;
    mover.pose.position = c.moverAt;
    ASSERT_TRUE(world.addBody(fixed).isValid());
    ASSERT_TRUE(world.addBody(mover).isValid());
    EXPECT_EQ(world.updateOverlaps().size(), c.overlaps ? 1u : 0u);
  }
}

}  // namespace

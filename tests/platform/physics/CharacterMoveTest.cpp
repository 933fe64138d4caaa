/*
 * Moves a capsule character through a CollisionWorld and checks where it stops, slides, climbs,
 * lands or is refused. The fixture supplies a floor; a test adds its solids, then the character,
 * and feeds moveCharacter one displacement per step, often through walk(). Expected positions come
 * from the radius, the height and the skin gap. The random walk uses updateOverlaps as a second
 * opinion on the sweeps, so it has to be called after each move.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace physics_test;

constexpr float kRadius = 0.4f;
constexpr float kHeight = 2.0f;
// Gap the character keeps from a surface: in front of a wall at x = 2 it stops at 2 - 0.4 - 0.02 =
// 1.58. These tests never pass it to the world, so it has to match the value used there.
constexpr float kSkin = 0.02f;
// Centre height of a capsule standing on y = 0, skin included.
constexpr float kStand = kHeight / 2.0f + kSkin;

// A 40 x 40 floor with its top at y = 0 and a capsule character on it.
class CharacterSweep : public testing::Test {
 protected:
  // Centred at -0.5 and 1 thick, so the top is at y = 0. Its user id of 1000 is how tests
  // recognise the floor among the hits.
  void SetUp() override { world.addBody(box({0, -0.5f, 0}, {40, 1, 40}, 1000)); }
  // For tests that run several cases in one body. Ids handed out by the old world must not be used
  // after it.
  void reset() {
    world = CollisionWorld();
    SetUp();
  }

  BodyId addCharacter(const glm::vec3& position) {
    BodyDesc d;
    // kHeight is the full height with both caps, which is why kStand uses half of it.
    d.shape = Shape::capsule({0, 0, 0}, kRadius, kHeight);
    d.pose.position = position;
    d.userId = 1;
    return world.addBody(d);
  }

  // A slab whose top face rises from (z = 0, y = 0) at `degrees`, `run` metres along z.
  void addRamp(float degrees, float run, std::uint64_t userId) {
    const float slope = glm::radians(degrees);
    const float thickness = 0.2f;
    // The angle is negative because a positive turn about x would tip the +z end down.
    const glm::quat tilt = degreesAbout(-degrees, {1, 0, 0});
    // Middle of the top face: at 20 degrees over a run of 4 the rise is about 1.46, so it lies at
    // y = 0.73, z = 2.
    const glm::vec3 topCenter(0, run * std::tan(slope) / 2.0f, run / 2.0f);
    // Shifts the centre half a thickness down along the slab's own axis, so that the top face and
    // not the middle of the slab meets the ground at z = 0. The length is divided by the cosine
    // because run is measured along the ground.
    BodyDesc d = box(topCenter - tilt * glm::vec3(0, thickness / 2.0f, 0),
                     {4, thickness, run / std::cos(slope)}, userId);
    d.pose.rotation = tilt;
    world.addBody(d);
  }

  // Walks with a constant small fall, as a caller applying gravity would while grounded.
  CharacterMove walk(BodyId character, const glm::vec3& perStep, int steps) {
    CharacterMove last;
    for (int i = 0; i < steps; ++i) {
      const auto move = world.moveCharacter(character, perStep + glm::vec3(0, -0.05f, 0));
      EXPECT_TRUE(move);
      // Dereferencing an empty optional is undefined, so a refused move ends the walk and the last
      // good result is returned.
      if (!move) break;
      last = *move;
    }
    return last;
  }

  CollisionWorld world;
};

TEST_F(CharacterSweep, SlidesAlongAWall) {
  world.addBody(box({2.5f, 1, 0}, {1, 2, 40}, 7));  // face at x = 2
  const BodyId character = addCharacter({0, kStand, 0});
  // Unhindered, 50 steps would carry it 5 along both axes. The wall takes the x part, while z may
  // lose at most 0.5.
  const CharacterMove last = walk(character, {0.1f, 0, 0.1f}, 50);

  EXPECT_NEAR(last.position.x, 2.0f - kRadius - kSkin, 0.005f);
  EXPECT_GT(last.position.z, 4.5f);  // the move along the wall survives
  EXPECT_NEAR(last.position.y, kStand, 0.005f);
  EXPECT_TRUE(last.grounded);
  ASSERT_FALSE(last.hits.empty());
  bool touchedWall = false;
  for (const CharacterHit& h : last.hits) {
    if (h.userId == 7u) {
      touchedWall = true;
      EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
    }
  }
  EXPECT_TRUE(touchedWall);
  // The result and the stored pose must be the same value, so exact equality is intended.
  EXPECT_EQ(world.pose(character)->position, last.position);
}

TEST_F(CharacterSweep, WalksUpAGentleRampOntoThePlatform) {
  const float run = 4.0f;
  const float top = run * std::tan(glm::radians(20.0f));
  addRamp(20.0f, run, 7);
  // The platform is as high as the ramp's end and starts where the ramp stops, at z = 4, so there
  // is no ledge between them.
  world.addBody(box({0, top / 2.0f, run + 2.0f}, {4, top, 4}, 8));  // platform beyond
  const BodyId character = addCharacter({0, kStand, -1});

  const CharacterMove last = walk(character, {0, 0, 0.1f}, 80);
  EXPECT_GT(last.position.z, run + 0.5f);
  EXPECT_LT(last.position.z, run + 4.0f);
  EXPECT_NEAR(last.position.y, top + kStand, 0.01f);
  EXPECT_TRUE(last.grounded);
}

TEST_F(CharacterSweep, StopsAtASlopeTooSteep) {
  addRamp(60.0f, 4.0f, 7);
  const BodyId character = addCharacter({0, kStand, -2});

  const CharacterMove last = walk(character, {0, 0, 0.1f}, 60);
  // The lower cap, held off by the skin, meets a 60 degree face at about z = -0.24. Passing z = 0
  // or gaining height would mean it had begun to climb.
  EXPECT_LT(last.position.z, 0.0f);
  EXPECT_NEAR(last.position.y, kStand, 0.01f);
  EXPECT_TRUE(last.grounded);
}

TEST_F(CharacterSweep, ClimbsALedgeUpToTheStepOffsetOnly) {
  struct Case {
    float ledge;
    bool climbs;
  };
  // The heights bracket the step offset, which has to lie from 0.3 up to but not including 0.45.
  for (const Case c : {Case{0.15f, true}, Case{0.3f, true}, Case{0.45f, false}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.ledge);
    reset();
    world.addBody(box({0, c.ledge / 2.0f, 3}, {4, c.ledge, 4}, 7));  // front face at z = 1
    const BodyId character = addCharacter({0, kStand, -1});

    const CharacterMove last = walk(character, {0, 0, 0.1f}, 40);
    if (c.climbs) {
      EXPECT_GT(last.position.z, 2.0f);
      EXPECT_NEAR(last.position.y, c.ledge + kStand, 0.005f);
    } else {
      // A blocked character stops at 1 - 0.4 - 0.02 = 0.58 and must not be left partly lifted.
      EXPECT_NEAR(last.position.z, 1.0f - kRadius - kSkin, 0.005f);
      EXPECT_NEAR(last.position.y, kStand, 0.005f);
    }
    EXPECT_TRUE(last.grounded);
  }
}

TEST_F(CharacterSweep, FallsAndIsGroundedOnLanding) {
  const BodyId character = addCharacter({0, 5, 0});
  float velocity = 0.0f;
  int steps = 0;
  CharacterMove last;
  for (; steps < 200; ++steps) {
    // The speed is updated before it is used, and moveCharacter takes a distance, hence the second
    // factor of 0.02.
    velocity -= 9.81f * 0.02f;
    const auto move = world.moveCharacter(character, {0, velocity * 0.02f, 0});
    ASSERT_TRUE(move);
    last = *move;
    if (last.grounded) break;
    EXPECT_GT(last.position.y, kStand);
  }
  ASSERT_TRUE(last.grounded);
  // The drop is 5 - 1.02 = 3.98, about 45 steps of 0.02 s, so 30 leaves a wide margin.
  EXPECT_GT(steps, 30);  // 4 m takes about 0.9 s
  // Grounded once within reach, which may be a hair before touching.
  EXPECT_GE(last.position.y, kStand - 1e-3f);
  EXPECT_LE(last.position.y, kStand + 2.0f * kSkin + 2e-3f);

  // Standing still under gravity stays put and grounded.
  const auto rest = world.moveCharacter(character, {0, -0.1f, 0});
  ASSERT_TRUE(rest);
  EXPECT_TRUE(rest->grounded);
  EXPECT_NEAR(rest->position.y, kStand, 2e-3f);
  ASSERT_EQ(rest->hits.size(), 1u);
  EXPECT_EQ(rest->hits[0].userId, 1000u);
  EXPECT_NEAR(rest->hits[0].normal.y, 1.0f, 1e-3f);
}

TEST_F(CharacterSweep, OnlyInteractingSolidsBlock) {
  world.addBody(zone({0, 1, 2}, {4, 2, 1}, 20));
  BodyDesc ghostWall = box({0, 1, 4}, {4, 2, 1}, 21);
  ghostWall.layer = 3;
  world.addBody(ghostWall);
  // The character stays on the default layer, so this pair of layers is what lets it through the
  // wall with id 21.
  world.setLayersCollide(0, 3, false);
  const BodyId ignoredWall = world.addBody(box({0, 1, 6}, {4, 2, 1}, 22));
  const BodyId character = addCharacter({0, kStand, 0});
  world.setPairIgnored(character, ignoredWall, true);
  // Takes a first overlap state before the walk, so that the entry into the zone shows as a new
  // event.
  world.updateOverlaps();

  const CharacterMove last = walk(character, {0, 0, 0.1f}, 20);
  EXPECT_GT(last.position.z, 1.9f);
  for (const CharacterHit& h : last.hits) EXPECT_EQ(h.userId, 1000u);  // the floor only
  // The trigger sees the character come in.
  bool entered = false;
  for (const OverlapEvent& e : world.updateOverlaps()) {
    entered = entered || (e.kind == OverlapKind::TriggerBegin && e.otherUserId == 20u);
  }
  EXPECT_TRUE(entered);

  // Sixty more steps lead past the filtered wall at z = 4 and the ignored one at z = 6.
  walk(character, {0, 0, 0.1f}, 60);
  EXPECT_GT(world.pose(character)->position.z, 7.0f);
}

// Any fault in the sweeps (a missed hit, a wrong back-off, a slide into a crease) shows as
// the capsule touching a solid, which the overlap tracking reports as a contact.
TEST_F(CharacterSweep, NeverTouchesASolidOnARandomWalkThroughClutter) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    reset();
    // A fixed seed repeats the same walk on each run with a given standard library, so a failure
    // can be replayed.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 size(0.3f + 2.5f * unit(rng), 0.1f + 2.0f * unit(rng), 0.3f + 2.5f * unit(rng));
      // Sinks each piece 5 cm into the floor.
      const glm::vec3 position(-12.0f + 24.0f * unit(rng), size.y / 2.0f - 0.05f,
                               -12.0f + 24.0f * unit(rng));
      if (glm::length(glm::vec2(position.x, position.z)) < 3.0f) continue;  // a clear start
      BodyDesc d = box(position, size, 100u + static_cast<std::uint64_t>(i));
      // Any heading, with a tilt of up to 17.5 degrees either way, which gives slopes, edges and
      // creases.
      d.pose.rotation = degreesAbout(360.0f * unit(rng), {0, 1, 0}) *
                        degreesAbout(35.0f * (unit(rng) - 0.5f), {1, 0, 0});
      const int kind = static_cast<int>(unit(rng) * 3.0f);
      if (kind == 1) d.shape = Shape::sphere({0, 0, 0}, 0.3f + size.y / 2.0f);
      if (kind == 2) d.shape = Shape::capsule({0, 0, 0}, 0.2f + 0.3f * unit(rng), size.x + 0.5f, Axis::X);
      world.addBody(d);
    }
    const BodyId character = addCharacter({0, kStand, 0});
    // Whatever overlaps at the start is taken in here, so it is not counted as a contact made by
    // the walk.
    world.updateOverlaps();

    glm::vec3 heading(1, 0, 0);
    glm::vec3 position(0, kStand, 0);
    float rise = 0.0f;
    int contacts = 0;
    for (int step = 0; step < 1500; ++step) {
      // Clutter is centred within 12 of the middle on each axis and the floor ends at 20, so
      // turning back at 14 keeps the walk among solids and off the rim.
      if (glm::length(glm::vec2(position.x, position.z)) > 14.0f) {
        heading = -glm::normalize(glm::vec3(position.x, 0, position.z));
      } else if (unit(rng) < 0.05f) {
        const float a = glm::radians(360.0f * unit(rng));
        heading = {std::cos(a), 0, std::sin(a)};
      }
      if (unit(rng) < 0.01f) rise = 0.3f;  // a jump now and then
      const auto move = world.moveCharacter(
          character, heading * (0.05f + 0.3f * unit(rng)) + glm::vec3(0, rise - 0.05f, 0));
      ASSERT_TRUE(move);
      position = move->position;
      // Landing resets the vertical speed; in the air it drops by 0.02 per step, so jumps arc and
      // falls get faster.
      rise = move->grounded ? 0.0f : rise - 0.02f;
      ASSERT_GE(position.y, kStand - 1e-3f) << "through the floor at step " << step;
      // Checked after each move, because a touch that ends one step later would otherwise be
      // missed.
      for (const OverlapEvent& e : world.updateOverlaps()) {
        if (e.kind == OverlapKind::ContactBegin) ++contacts;
      }
    }
    EXPECT_EQ(contacts, 0);
  }
}

TEST_F(CharacterSweep, StartingInsideABodyItCanLeaveButNotGoDeeper) {
  // The character's centre lies on the face, so the capsule starts 0.4 deep in the box. Going
  // further in must gain nothing, while sliding along the face or backing out must work in full.
  world.addBody(box({0, 1, 1}, {2, 2, 2}, 9));  // face at z = 0, through the capsule
  const BodyId character = addCharacter({0, kStand, 0});
  EXPECT_NEAR(world.moveCharacter(character, {0, -0.05f, 0.1f})->position.z, 0.0f, 1e-4f);
  EXPECT_NEAR(world.moveCharacter(character, {0.1f, -0.05f, 0})->position.x, 0.1f, 1e-4f);
  EXPECT_NEAR(world.moveCharacter(character, {0, -0.05f, -0.3f})->position.z, -0.3f, 1e-4f);
}

TEST_F(CharacterSweep, RefusesWhatIsNotAnEnabledCapsule) {
  // Enabled and movable but a box, so its shape is the reason for the refusal.
  const BodyId crate = world.addBody(box({5, 0.5f, 5}, {1, 1, 1}, 5, Motion::Moving));
  const BodyId character = addCharacter({0, kStand, 0});
  EXPECT_FALSE(world.moveCharacter(crate, {0.1f, 0, 0}));
  EXPECT_FALSE(world.moveCharacter(character, {std::numeric_limits<float>::quiet_NaN(), 0, 0}));
  world.setEnabled(character, false);
  EXPECT_FALSE(world.moveCharacter(character, {0.1f, 0, 0}));
  // A removed body's id must be refused just like a disabled body.
  world.removeBody(character);
  EXPECT_FALSE(world.moveCharacter(character, {0.1f, 0, 0}));
}

}  // namespace

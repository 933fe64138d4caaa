/*
 * Checks the number rules that game code leans on: ranges and repeatability of the random source,
 * and the edge cases of interpolation, clamping, rounding and rotations. The random tests use
 * fixed seeds, so a run gives the same result each time, and draw from two equal generators in
 * step to show that a seed repeats its sequence. Rotations are compared by what they do or by the
 * angle between them, since different angles can describe the same turn.
 */
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace platform;

namespace {

TEST(Random, IntegerRangeNeverReturnsTheUpperEndAndEmptyRangeGivesLower) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // All three values have to turn up, so a range that stopped short of 2 would fail as well.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(-2, -1), -2);
}

TEST(Random, FloatRangeStaysInsideBothEndsAndSeedsRepeat) {
  Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const float v = a.range(1.0f, 2.0f);
    ASSERT_GE(v, 1.0f);
    // Unlike the integer range, the upper end is allowed here.
    ASSERT_LE(v, 2.0f);
    ASSERT_EQ(v, b.range(1.0f, 2.0f));
  }
}

TEST(Random, PointsInsideTheUnitSphereStayWithinLengthOneFillEveryOctantAndRepeat) {
  Random a(11), b(11);
  std::set<int> octants;
  float longest = 0.0f;
  for (int i = 0; i < 4000; ++i) {
    const glm::vec3 p = a.insideUnitSphere();
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    ASSERT_LE(length, 1.0f + 1e-6f);
    longest = std::max(longest, length);
    // Packs the three signs into a number from 0 to 7: a point with negative x and z and positive
    // y gives 1 | 4 = 5.
    octants.insert((p.x < 0 ? 1 : 0) | (p.y < 0 ? 2 : 0) | (p.z < 0 ? 4 : 0));
    ASSERT_EQ(p, b.insideUnitSphere());
  }
  EXPECT_EQ(octants.size(), 8u);
  EXPECT_GT(longest, 0.99f);  // spread to the surface, not squeezed toward the centre
}

TEST(Math, LerpClampsAndAngleLerpTakesTheShortArc) {
  EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, -1.0f), 0.0f);
  // From 350 to 10 the short way is +20, so half of it gives 360. The result is not wrapped back
  // to 0.
  EXPECT_FLOAT_EQ(math::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(math::deltaAngle(10.0f, 350.0f), -20.0f);
  // The value runs up to 2 and back down, so 3 gives 2 - (3 - 2) = 1.
  EXPECT_FLOAT_EQ(math::pingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(math::pingPong(1.5f, 2.0f), 1.5f);
}

TEST(Math, ClampRuleBelowMinimumWinsOverAboveMaximum) {
  EXPECT_FLOAT_EQ(math::clamp(5.0f, 10.0f, 0.0f), 10.0f);  // min above max: below-min rule first
  EXPECT_FLOAT_EQ(math::clamp(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(math::clamp(5.0f, 0.0f, 1.0f), 1.0f);
}

TEST(Math, RoundingHalvesToEven) {
  // The pairs 1.5 and 2.5 both give 2; rounding halves away from zero would turn the second into
  // 3.
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}};
  for (auto [in, out] : cases) EXPECT_EQ(math::roundToInt(in), out) << in;
}

TEST(Math, ZeroVectorsAndLookRotation) {
  // A zero vector has no direction, so it comes back as zero instead of a division by zero, and
  // looking along it gives no rotation.
  EXPECT_EQ(math::normalize(Vec3(0.0f)), Vec3(0.0f));
  const Quat id = math::lookRotation(Vec3(0.0f));
  EXPECT_FLOAT_EQ(id.w, 1.0f);
  const Quat right = math::lookRotation(Vec3(1, 0, 0));
  const Vec3 f = right * math::kForward;
  EXPECT_NEAR(f.x, 1.0f, 1e-5);
  EXPECT_NEAR(math::eulerAngles(right).y, 90.0f, 1e-3);  // positive yaw turns forward toward right
  const Quat ft = math::fromToRotation(Vec3(0, 0, 1), Vec3(0, 1, 0));
  const Vec3 up = ft * math::kForward;
  EXPECT_NEAR(up.y, 1.0f, 1e-5);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
  const Vec3 cases[] = {{0, -90, 0}, {30, 200, 10}, {-10, 0, -20}, {0, 720, 0}};
  for (const Vec3& c : cases) {
    const Vec3 e = math::eulerAngles(math::euler(c));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // The angles read back may differ from those written, as -90 becomes 270 and 720 becomes 0, so
    // both are turned into rotations again before comparing.
    const Quat back = math::euler(e);
    EXPECT_LT(math::angle(back, math::euler(c)), 0.05f);
  }
}

}  // namespace

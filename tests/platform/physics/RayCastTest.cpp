/*
 * Casts rays into small worlds and compares the hits with distances worked out by hand or by
 * formula. The first tests cover the exact geometry of spheres, turned boxes and capsules. The
 * later ones cover which body is chosen: layer masks, triggers, bodies around the origin, the
 * nearest of many, the maximum distance, and input that can hit nothing.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace physics_test;

constexpr float kExact = 1e-4f;

TEST(CollisionRayCast, SphereDistanceIsAnalyticAtSeveralAngles) {
  CollisionWorld world;
  const glm::vec3 center(0, 0, 10);
  const float radius = 2.0f;
  const BodyId sphere = world.addBody(ball(center, radius, 9));
  // Seen from the origin, a ball of radius 2 at distance 10 covers asin(0.2), about 11.5 degrees,
  // to each side. So 11 degrees is close to grazing and still a hit.
  for (const float degrees : {0.0f, 4.0f, 8.0f, 11.0f}) {
    for (const glm::vec3 axis : {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(1, 1, 0)}) {
      SCOPED_TRACE(testing::Message() << degrees << " degrees");
      const glm::vec3 dir = degreesAbout(degrees, axis) * glm::vec3(0, 0, 1);
      const float along = glm::dot(center, dir);
      const float across2 = glm::dot(center, center) - along * along;
      // `along` is the distance to the point of the ray nearest the centre, and the root steps
      // back to the surface. At 0 degrees that is 10 - 2 = 8; at 11 degrees it is about 9.816 -
      // 0.599 = 9.217.
      const float expected = along - std::sqrt(radius * radius - across2);

      const auto hit = world.rayCast({0, 0, 0}, dir * 3.0f);  // length of direction ignored
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->body, sphere);
      EXPECT_EQ(hit->userId, 9u);
      EXPECT_NEAR(hit->distance, expected, kExact);
      EXPECT_NEAR(glm::length(hit->point - center), radius, kExact);
      EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(hit->point - center)), 1.0f, 1e-5f);
    }
  }
}

TEST(CollisionRayCast, TurnedBoxDistanceIsAnalyticAcrossItsFace) {
  CollisionWorld world;
  const glm::vec3 center(0, 0, 10);
  const glm::quat turn = degreesAbout(30, {0, 1, 0}) * degreesAbout(10, {1, 0, 0});
  BodyDesc desc = box(center, {4, 4, 4}, 5);
  desc.pose.rotation = turn;
  world.addBody(desc);

  const glm::vec3 normal = turn * glm::vec3(0, 0, -1);  // the face toward the origin
  const glm::vec3 faceCenter = center + normal * 2.0f;
  const glm::vec3 u = turn * glm::vec3(1, 0, 0);
  const glm::vec3 v = turn * glm::vec3(0, 1, 0);
  for (const float a : {-1.5f, 0.0f, 1.2f}) {
    for (const float b : {-1.7f, 0.0f, 0.9f}) {
      SCOPED_TRACE(testing::Message() << a << ", " << b);
      // Aims at a chosen point of the face. The offsets a and b stay within the half size of 2, so
      // the ray enters through this face and not a neighbouring one.
      const glm::vec3 dir = glm::normalize(faceCenter + u * a + v * b);
      // Distance from the origin to the face's plane, divided by the cosine between ray and
      // normal. Both dot products are negative here, so the result is positive.
      const float expected = glm::dot(faceCenter, normal) / glm::dot(dir, normal);
      const auto hit = world.rayCast({0, 0, 0}, dir);
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, expected, kExact);
      EXPECT_NEAR(glm::dot(hit->normal, normal), 1.0f, 1e-5f);
    }
  }
}

TEST(CollisionRayCast, CapsuleSideAndCapAreExact) {
  CollisionWorld world;
  BodyDesc desc;
  desc.shape = Shape::capsule({0, 0, 0}, 1.0f, 4.0f);  // core from y -1 to +1
  desc.pose.position = {0, 0, 10};
  world.addBody(desc);
  struct Case {
    float height;
    float expected;
  };
  // Up to height 1 the ray meets the straight side at 10 - 1 = 9. At 1.8 it is 0.8 above the
  // core's end, so the cap is sqrt(1 - 0.64) = 0.6 deep and the distance is 9.4; at -1.6 the depth
  // is 0.8, giving 9.2.
  for (const Case c : {Case{0.0f, 9.0f}, Case{1.0f, 9.0f}, Case{1.8f, 9.4f}, Case{-1.6f, 9.2f}}) {
    SCOPED_TRACE(c.height);
    const auto hit = world.rayCast({0, c.height, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.expected, kExact);
  }
  EXPECT_FALSE(world.rayCast({0, 2.05f, 0}, {0, 0, 1}));
}

TEST(CollisionRayCast, LayerMaskSkipsToTheNextBodyBehind) {
  CollisionWorld world;
  BodyDesc front = box({0, 0, 5}, {1, 1, 1}, 1);
  BodyDesc back = box({0, 0, 10}, {1, 1, 1}, 2);
  front.layer = 5;
  const BodyId frontId = world.addBody(front);
  world.addBody(back);

  // Returns 0 for a miss, so the bodies in this test need nonzero user ids. Bit n of the mask
  // admits layer n.
  auto hitUser = [&](std::uint32_t mask) {
    const auto hit = world.rayCast({0, 0, 0}, {0, 0, 1}, 100.0f, mask);
    return hit ? hit->userId : 0u;
  };
  EXPECT_EQ(hitUser(kAllLayers), 1u);
  EXPECT_EQ(hitUser(~(1u << 5)), 2u);
  EXPECT_EQ(hitUser(1u << 5), 1u);
  EXPECT_EQ(hitUser(0u), 0u);

  world.setLayer(frontId, kIgnoreRaycastLayer);
  EXPECT_EQ(hitUser(kDefaultRaycastLayers), 2u);
  EXPECT_EQ(world.rayCast({0, 0, 0}, {0, 0, 1})->userId, 2u);  // the default mask
  EXPECT_EQ(hitUser(kAllLayers), 1u);
}

TEST(CollisionRayCast, TheBodyHoldingTheOriginIsPassedThrough) {
  CollisionWorld world;
  world.addBody(box({0, 0, 0}, {2, 2, 2}, 1));
  world.addBody(ball({0, 0, 0}, 0.5f, 2));
  world.addBody(box({0, 0, 10}, {2, 2, 2}, 3));

  // The origin is inside both the first box and the ball, so the ray goes on to the far box, whose
  // near face is at 10 - 1 = 9.
  const auto hit = world.rayCast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userId, 3u);
  EXPECT_NEAR(hit->distance, 9.0f, kExact);
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, -1}));

  // On the surface: heading in touches at once, heading out leaves.
  const auto touching = world.rayCast({0, 0, 9}, {0, 0, 1});
  ASSERT_TRUE(touching);
  EXPECT_EQ(touching->userId, 3u);
  EXPECT_NEAR(touching->distance, 0.0f, kExact);
  EXPECT_NEAR(touching->normal.z, -1.0f, 1e-6f);
  const auto leaving = world.rayCast({0, 0, 9}, {0, 0, -1});
  ASSERT_TRUE(leaving);
  EXPECT_EQ(leaving->userId, 1u);  // the first box, from outside now
}

TEST(CollisionRayCast, TriggersAreHitUnlessAskedNot) {
  CollisionWorld world;
  world.addBody(zone({0, 0, 4}, {2, 2, 2}, 1));
  world.addBody(box({0, 0, 10}, {2, 2, 2}, 2));
  EXPECT_EQ(world.rayCast({0, 0, 0}, {0, 0, 1})->userId, 1u);
  // The distance and the mask are spelled out only to reach the last parameter.
  EXPECT_EQ(
      world.rayCast({0, 0, 0}, {0, 0, 1}, 100.0f, kDefaultRaycastLayers, TriggerHits::Ignore)
          ->userId,
      2u);
}

TEST(CollisionRayCast, NearestOfManyAndOnlyWithinReach) {
  CollisionWorld world;
  // Added from the farthest to the nearest, so a search that stopped at the first body created
  // would return id 10.
  for (int i = 10; i >= 1; --i) {
    world.addBody(box({0, 0, 3.0f * static_cast<float>(i)}, {1, 1, 1}, static_cast<std::uint64_t>(i)));
  }
  const auto nearest = world.rayCast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->userId, 1u);
  // The nearest face is at 3 - 0.5 = 2.5, and a hit exactly at the maximum distance still counts.
  EXPECT_TRUE(world.rayCast({0, 0, 0}, {0, 0, 1}, 2.5f));
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 1}, 2.49f));
}

TEST(CollisionRayCast, DegenerateRaysAndAbsentBodiesHitNothing) {
  CollisionWorld world;
  const BodyId target = world.addBody(box({0, 0, 5}, {2, 2, 2}, 1));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, nan}));
  EXPECT_FALSE(world.rayCast({nan, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 1}, -1.0f));
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 1}, nan));
  // The same world with a valid ray does hit, so the misses above come from their arguments and
  // not from the scene.
  ASSERT_TRUE(world.rayCast({0, 0, 0}, {0, 0, 1}));

  world.setEnabled(target, false);
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 1}));
  world.setEnabled(target, true);
  ASSERT_TRUE(world.rayCast({0, 0, 0}, {0, 0, 1}));
  world.removeBody(target);
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace

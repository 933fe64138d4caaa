#include "PhysicsTestSupport.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace physics_test;

void expectBounds(const std::optional<Aabb>& box, const glm::vec3& min, const glm::vec3& max) {
  ASSERT_TRUE(box);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(box->min[i], min[i], 1e-5f) << "min axis " << i;
    EXPECT_NEAR(box->max[i], max[i], 1e-5f) << "max axis " << i;
  }
}

TEST(CollisionBodies, BoundsFollowShapeOffsetRotationAndScale) {
  CollisionWorld world;
  // A 2 x 1 x 1 box offset by +1 on x, scaled twice along local y, turned 90 degrees
  // about z: local x becomes world y, local y becomes world -x.
  BodyDesc d;
  d.shape = Shape::box({1, 0, 0}, {2, 1, 1});
  d.pose.position = {10, 0, 0};
  d.pose.rotation = degreesAbout(90, {0, 0, 1});
  d.pose.scale = {1, 2, 1};
  const BodyId turned = world.addBody(d);
  expectBounds(world.bounds(turned), {9, 0, -0.5f}, {11, 2, 0.5f});

  // A capsule along x: the height takes the x scale, the radius the larger of y and z.
  BodyDesc c;
  c.shape = Shape::capsule({0, 0, 0}, 0.5f, 2.0f, Axis::X);
  c.pose.scale = {2, 1, -3};
  const BodyId capsule = world.addBody(c);
  expectBounds(world.bounds(capsule), {-2, -1.5f, -1.5f}, {2, 1.5f, 1.5f});

  world.setShape(capsule, Shape::sphere({0, 1, 0}, 0.25f));
  expectBounds(world.bounds(capsule), {-0.75f, 0.25f, -0.75f}, {0.75f, 1.75f, 0.75f});
}

TEST(CollisionBodies, RemovedHandlesAreRefusedEvenAfterTheSlotIsReused) {
  platform::log::clear();
  CollisionWorld world;
  const BodyId first = world.addBody(ball({0, 0, 0}, 0.5f, 1));
  ASSERT_TRUE(world.removeBody(first));
  const BodyId second = world.addBody(ball({5, 0, 0}, 0.5f, 2));
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_EQ(world.bodyCount(), 1u);

  EXPECT_FALSE(world.contains(first));
  EXPECT_FALSE(world.setPose(first, at({1, 1, 1})));
  EXPECT_FALSE(world.setEnabled(first, false));
  EXPECT_FALSE(world.removeBody(first));
  EXPECT_FALSE(world.bounds(first));
  EXPECT_FALSE(world.setPose(BodyId{}, at({0, 0, 0})));
  EXPECT_EQ(world.pose(second)->position, glm::vec3(5, 0, 0));
  EXPECT_TRUE(world.isEnabled(second));
  // Logged once per kind of call, not once per call.
  EXPECT_EQ(platform::log::lines().size(), 3u);
}

TEST(CollisionBodies, MalformedInputIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CollisionWorld world;
  BodyDesc badLayer = ball({0, 0, 0}, 0.5f, 1);
  badLayer.layer = kLayerCount;
  BodyDesc badPose = ball({nan, 0, 0}, 0.5f, 1);
  BodyDesc zeroRotation = ball({0, 0, 0}, 0.5f, 1);
  zeroRotation.pose.rotation = glm::quat(0, 0, 0, 0);
  BodyDesc negativeRadius = ball({0, 0, 0}, -1.0f, 1);
  for (const BodyDesc& d : {badLayer, badPose, zeroRotation, negativeRadius}) {
    EXPECT_FALSE(world.addBody(d).isValid());
  }
  EXPECT_EQ(world.bodyCount(), 0u);

  const BodyId ok = world.addBody(ball({0, 0, 0}, 0.5f, 1));
  EXPECT_FALSE(world.setLayer(ok, -1));
  EXPECT_FALSE(world.setPose(ok, at({0, nan, 0})));
  EXPECT_FALSE(world.setShape(ok, Shape::box({0, 0, 0}, {1, -1, 1})));
  world.setLayersCollide(0, 40, false);  // ignored
  EXPECT_TRUE(world.layersCollide(0, 31));
  EXPECT_FALSE(world.layersCollide(0, 40));
  EXPECT_EQ(world.pose(ok)->position, glm::vec3(0, 0, 0));
  EXPECT_EQ(world.bounds(ok)->max, glm::vec3(0.5f));

  // An unnormalised rotation is accepted and stored normalised.
  ASSERT_TRUE(world.setPose(ok, at({0, 0, 0}, glm::quat(2, 0, 0, 0))));
  EXPECT_EQ(world.pose(ok)->rotation, glm::quat(1, 0, 0, 0));
}

}  // namespace

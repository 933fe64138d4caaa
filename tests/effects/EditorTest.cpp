// Editor aids: the markers a scene view draws and the tag holder.

#include "EffectsStage.h"

#include "effects/editor/TagManager.h"

#include "platform/render/Gizmos.h"

namespace {

using namespace effects_test;

// Builds small scenes from JSON text and checks what two editor aids give back. The marker test
// gathers shapes straight after the build, without a step, and reads them by index, so it relies
// on scene order and on each object's shapes lying together. The tag test steps the world once and
// then goes through the static instance, which it must clear at the end.
TEST(Gizmos, SpheresAndCubesSitOnTheirObjectsAndInactiveOnesDrawNothing) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [
      {"name": "Spawn", "position": [1, 2, 3], "components": [{"type": "DrawGizmos", "Clr": [1, 0, 0, 1], "Radius": 0.5}]},
      {"name": "Post", "position": [5, 0, 0], "rotation": [0, 90, 0], "components": [
        {"type": "GizmoObjects", "GColor": [0, 1, 0, 1], "GSize": 2, "shape": "Cube"}]},
      {"name": "Well", "position": [0, 0, 9], "components": [{"type": "GizmoObjects", "GSize": 3, "shape": "Sphare"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "DrawGizmos", "Radius": 9}]}]})"));
  const std::vector<GizmoShape> shapes = collectGizmos(s.world);
  // Spawn gives one shape, Post and Well two each and the inactive Hidden none: 1 + 2 + 2 = 5.
  ASSERT_EQ(shapes.size(), 5u);

  EXPECT_EQ(shapes[0].kind, GizmoShape::Kind::Sphere);
  EXPECT_EQ(shapes[0].center, Vec3(1, 2, 3));
  // The size of a sphere is its radius on each axis, not its diameter.
  EXPECT_EQ(shapes[0].size, Vec3(0.5f));
  EXPECT_EQ(shapes[0].color, (Color{1, 0, 0, 1}));

  // A ray half a unit along the post's forward, then a cube drawn in a space scaled by
  // the size: edges of size x size.
  EXPECT_EQ(shapes[1].kind, GizmoShape::Kind::Ray);
  // For a ray, size holds its vector: forward (0, 0, 1) turned 90 degrees about y is (1, 0, 0),
  // and half of that is (0.5, 0, 0).
  EXPECT_NEAR(math::distance(shapes[1].size, Vec3(0.5f, 0, 0)), 0.0f, kEps);
  EXPECT_EQ(shapes[2].kind, GizmoShape::Kind::Cube);
  EXPECT_NEAR(math::distance(shapes[2].center, Vec3(5, 0, 0)), 0.0f, kEps);
  // GSize counts twice, once as the scale of the space and once as the edge: 2 x 2 = 4.
  EXPECT_EQ(shapes[2].size, Vec3(4.0f));
  EXPECT_NEAR(math::angle(shapes[2].rotation, math::euler(0, 90, 0)), 0.0f, 0.01f);
  EXPECT_EQ(shapes[2].color, (Color{0, 1, 0, 1}));

  EXPECT_EQ(shapes[4].kind, GizmoShape::Kind::Sphere);
  // The same squaring as for the cube: 3 x 3 = 9.
  EXPECT_EQ(shapes[4].size, Vec3(9.0f));
  EXPECT_EQ(shapes[4].color, Color{}) << "white unless set";
}

TEST(TagManager, KeepsTheTagNamesAndIsReachedThroughItsInstance) {
  Stage s;
  ASSERT_TRUE(s.build(R"({"objects": [{"name": "Tags", "components": [{"type": "TagManager", "Park": "Paddock"}]}]})"));
  s.world.step();
  game::TagManager* tags = game::TagManager::instance.get();
  ASSERT_NE(tags, nullptr);
  EXPECT_EQ(tags->Player, "Player");
  // Park is set by the scene, while Player above is not and shows its default.
  EXPECT_EQ(tags->Park, "Paddock");
  game::TagManager::instance.reset();
}

}  // namespace

/*
 * Exercises ray casts, sphere overlaps, collider bounds, layer naming and pointer picking on small
 * worlds that each test builds for itself. Expected numbers follow from the geometry: a box of
 * edge 2 has its near face one unit before its centre. Objects are placed while a World::Assembly
 * is alive, and the queries run after its scope has ended. Layer names live in a table reached
 * through the world, so a test that needs an extra name has to set it first.
 */
#include "ComponentFixtures.h"

#include "platform/input/InputSystem.h"
#include "platform/input/PointerHandler.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Picking.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_components;

constexpr int kWater = 8;

// Boxes along +z: "Near" at z = 5 on the water layer, "Mid" (a trigger) at z = 10 on
// Default, "Far" at z = 15 on Ignore Raycast.
struct Lane : Stage {
  Lane() {
    // The name must exist before a test asks for mask("Water"). An unknown name adds no bit, so
    // the "too short" case would then pass without testing the distance.
    Layers::of(world).setLayerName(kWater, "Water");
    World::Assembly hold(world);
    place("Near", 5, kWater, false);
    place("Mid", 10, kLayerDefault, true);
    place("Far", 15, kLayerIgnoreRaycast, false);
  }
  void place(const char* name, float z, int layer, bool trigger) {
    GameObject* o = object(name, {0, 0, z});
    o->setLayer(layer);
    box(o, {2, 2, 2}, trigger);
  }
};

TEST(SceneQueries, RaysSkipLayersOutsideTheMaskAndHitTheNextCollider) {
  Lane lane;
  const LayerTable& layers = Layers::of(lane.world);
  struct Case {
    const char* name;
    std::uint32_t mask;
    float maxDistance;
    const char* hit;  // nullptr: nothing
    float distance;
  };
  // Each hit distance is the box centre minus its half edge: 5 - 1 = 4, 10 - 1 = 9, 15 - 1 = 14. A
  // box outside the mask does not block the ray, so Mid and Far are reached through those before
  // them. The limit of 3.9 ends 0.1 short of Near's face.
  const Case cases[] = {
      {"default mask", Physics::kDefaultRaycastLayers, 100.0f, "Near", 4.0f},
      {"default layer only (the trigger counts)", layers.mask("Default"), 100.0f, "Mid", 9.0f},
      {"ignore-raycast layer asked for", layers.mask("Ignore Raycast"), 100.0f, "Far", 14.0f},
      {"too short", layers.mask("Water"), 3.9f, nullptr, 0.0f},
      {"unknown name adds nothing", layers.mask("Lava"), 100.0f, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = Physics::raycast(lane.world, {0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    // The checks below dereference the hit, so a miss has to end the test here.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // The ray starts at z = 0 with a unit direction along +z, so the hit point's z equals the
    // distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  }
}

TEST(SceneQueries, ARayStartingInsideAColliderPassesThroughIt) {
  Lane lane;
  // Near spans z = 4 to 6. Neither its entry face behind the origin nor its exit face at 6 is
  // reported, so the first hit is Mid's face at 9, a distance of 9 - 5 = 4.
  const auto hit = Physics::raycast(lane.world, {0, 0, 5}, {0, 0, 1});  // inside Near
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Mid");
  EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
}

TEST(SceneQueries, LayerNamesBeyondTheFixedOnesAreTheContentsToSet) {
  World world;
  LayerTable& layers = Layers::of(world);
  EXPECT_EQ(layers.nameToLayer("Default"), 0);
  EXPECT_EQ(layers.nameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.layerToName(31), "");
  EXPECT_EQ(layers.layerToName(32), "");
  // Layer 0 keeps its fixed name. The refused call must not reserve "Ground" either, or naming
  // layer 9 below would fail.
  EXPECT_FALSE(layers.setLayerName(0, "Ground"));
  EXPECT_TRUE(layers.setLayerName(2, "Ignore Raycast"));  // a catalogue repeating it is fine
  EXPECT_FALSE(layers.setLayerName(32, "Ground"));
  EXPECT_TRUE(layers.setLayerName(9, "Ground"));
  EXPECT_FALSE(layers.setLayerName(10, "Ground"));  // taken by 9
  EXPECT_EQ(Layers::nameToLayer(world, "Ground"), 9);
  // Bits 0 and 9 together give 1 + 512 = 513.
  EXPECT_EQ(Layers::mask(world, "Default", "Ground"), (1u << 0) | (1u << 9));
}

// The order does not depend on distance: Water surrounds the query centre yet comes last, because
// it was added last. Out has its nearest face at 3 - 0.5 = 2.5, beyond the radius of 1.
TEST(SceneQueries, OverlapSphereListsTouchingCollidersInEnableOrder) {
  Stage s;
  {
    World::Assembly hold(s.world);
    s.box(s.object("B", {1.4f, 0, 0}), {1, 1, 1}, true);          // face at 0.9
    s.object("A", {0, 0, 1.0f})->addComponent<SphereCollider>();  // surface at 0.5
    s.box(s.object("Out", {3, 0, 0}), {1, 1, 1});
    GameObject* water = s.object("Water", {0, 0, 0});
    water->setLayer(kWater);
    water->addComponent<CapsuleCollider>();
  }
  std::vector<std::string> names;
  for (Collider* c : Physics::overlapSphere(s.world, {0, 0, 0}, 1.0f))
    names.push_back(c->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "Water"}));
  names.clear();
  for (Collider* c : Physics::overlapSphere(s.world, {0, 0, 0}, 1.0f, ~(1u << kWater)))
    names.push_back(c->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
  // A negative radius finds nothing, even though the centre lies inside Water's capsule.
  EXPECT_TRUE(Physics::overlapSphere(s.world, {0, 0, 0}, -1.0f).empty());
}

TEST(SceneQueries, BoundsFollowTheTransformAndTheShape) {
  Stage s;
  GameObject* o = s.object("Box", {1, 2, 3});
  o->transform().setLocalScale({2, 1, 1});
  auto* b = s.box(o, {1, 2, 4});
  b->center = {0.5f, 0, 0};
  // The local centre is scaled before it is added to the position: 1 + 0.5 * 2 = 2. The x size is
  // 1 * 2 = 2.
  Bounds bounds = b->bounds();
  EXPECT_NEAR(bounds.center().x, 2.0f, 1e-5f);  // centre scaled too
  EXPECT_NEAR(bounds.size().x, 2.0f, 1e-5f);
  EXPECT_NEAR(bounds.size().y, 2.0f, 1e-5f);
  EXPECT_NEAR(bounds.size().z, 4.0f, 1e-5f);
  o->transform().setEulerAngles({0, 90, 0});
  // The earlier result is a copy, so the bounds are asked for again. A quarter turn about y swaps
  // the x and z extents, from 2 by 4 to 4 by 2.
  bounds = b->bounds();
  EXPECT_NEAR(bounds.size().x, 4.0f, 1e-4f);
  EXPECT_NEAR(bounds.size().z, 2.0f, 1e-4f);
}

class Pressed : public Behaviour, public PointerHandler {
 public:
  int downs = 0;
  void onPointerDown() override { ++downs; }
};

TEST(SceneQueries, PointerPressesPickTheColliderUnderTheMainCamerasRay) {
  Stage s;
  GameObject* model = nullptr;
  {
    World::Assembly hold(s.world);
    GameObject* cam = s.object("Camera", {0, 0, -10});
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    model = s.object("Model", {0, 0, 0});
    s.box(model, {2, 2, 2});
    model->addComponent<Pressed>();
  }
  Camera* camera = Camera::main(s.world);
  ASSERT_NE(camera, nullptr);
  // Screen points are projected from world points, so the test depends on no particular screen
  // size. The model's box reaches only x = 1, so the point at x = 5 misses it.
  const Vec3 centre = camera->worldToScreenPoint({0, 0, 0});
  const Vec3 aside = camera->worldToScreenPoint({5, 0, 0});
  EXPECT_EQ(pickAt(s.world, {centre.x, centre.y}, camera), model);
  EXPECT_EQ(pickAt(s.world, {aside.x, aside.y}, camera), nullptr);
  // The same point that hit above gives nothing without a camera; there is no fallback to the main
  // one.
  EXPECT_EQ(pickAt(s.world, {centre.x, centre.y}, nullptr), nullptr);

  auto& input = s.world.system<InputSystem>();
  // The press goes in through the input driver, and the count is read only after a world step has
  // handled it.
  input.driver().pointerDown({centre.x, centre.y});
  s.world.step();
  EXPECT_EQ(model->getComponent<Pressed>()->downs, 1);
}

}  // namespace

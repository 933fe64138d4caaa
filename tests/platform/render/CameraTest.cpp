/*
 * Checks how a camera maps between world points and screen pixels, which camera a world picks as
 * its main one, and how often cameras render. Each test builds its own World and adds cameras
 * through one helper, so nothing carries over between tests. Expected pixels rest on a 1920 by
 * 1080 screen until a test resizes it, and on an unrotated camera at the origin looking along +z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

// The tag decides whether Camera::main can pick the camera, so a test passes another tag to get
// one that is passed over.
Camera* addCamera(World& world, const char* name, const char* tag = "MainCamera") {
  GameObject* o = world.createObject(name);
  o->setTag(tag);
  return o->addComponent<Camera>();
}

// Compares each axis on its own and does not stop the test, so one run reports every case that is
// off, labelled by what.
void expectNear(const Vec3& got, const Vec3& want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST(Camera, WorldToScreenPointInPixelsFromTheBottomLeft) {
  World world;
  Camera* cam = addCamera(world, "cam");
  // The expected points below use half of this angle, 30 degrees, so another default would make
  // them meaningless.
  ASSERT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  const float up = 10.0f * std::tan(30.0f * math::kDeg2Rad);  // the top edge at depth 10
  // Half the view's width is half its height times the aspect ratio: about 5.77 * 1920 / 1080 =
  // 10.26 at depth 10.
  const float side = up * 1920.0f / 1080.0f;
  struct Case {
    const char* what;
    Vec3 world;
    Vec3 screen;
  };
  const Case cases[] = {
      {"centre", {0, 0, 10}, {960, 540, 10}},
      {"top edge", {0, up, 10}, {960, 1080, 10}},
      {"bottom edge", {0, -up, 10}, {960, 0, 10}},
      {"right edge", {side, 0, 10}, {1920, 540, 10}},
      {"left edge", {-side, 0, 10}, {0, 540, 10}},
      {"quarter up, twice as far", {0, up, 20}, {960, 810, 20}},
  };
  // In the last case the half height at depth 20 is twice up, so the point lies halfway from
  // centre to top: 540 + 270 = 810.
  for (const Case& c : cases) expectNear(cam->worldToScreenPoint(c.world), c.screen, 0.05f, c.what);
}

TEST(Camera, BehindTheCameraDepthIsNegativeAndSidesMirror) {
  World world;
  Camera* cam = addCamera(world, "cam");
  const Vec3 straightBack = cam->worldToScreenPoint({0, 0, -5});
  EXPECT_FLOAT_EQ(straightBack.z, -5.0f);
  EXPECT_NEAR(straightBack.x, 960.0f, 0.01f);
  // Behind and to the right projects left of centre.
  EXPECT_LT(cam->worldToScreenPoint({1, 0, -5}).x, 960.0f);
  // Dividing by a negative depth flips the sign of the sideways offset, hence the mirroring.
  EXPECT_GT(cam->worldToScreenPoint({-1, 0, -5}).x, 960.0f);
  // On the camera's own plane the result stays finite.
  const Vec3 beside = cam->worldToScreenPoint({3, 0, 0});
  // Depth is zero here, so a plain perspective divide would give infinity or NaN.
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
  EXPECT_FLOAT_EQ(beside.z, 0.0f);
}

TEST(Camera, FollowsItsTransformAndTheScreenSize) {
  World world;
  Camera* cam = addCamera(world, "cam");
  cam->transform().setPosition({5, 1, 0});
  cam->transform().setEulerAngles({0, 90, 0});  // looking along +x
  expectNear(cam->worldToScreenPoint({15, 1, 0}), {960, 540, 10}, 0.05f, "turned");
  ASSERT_TRUE(world.system<ScreenSystem>().setSize(1280, 720));
  expectNear(cam->worldToScreenPoint({15, 1, 0}), {640, 360, 10}, 0.05f, "resized");

  // Off centre on both axes at depth 7, so a swapped or flipped axis would break the round trip.
  const Vec3 p{12, 3, -2};
  expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(p)), p, 1e-3f, "round trip");
  const CameraRay ray = cam->screenPointToRay({640, 360, 0});
  expectNear(ray.direction, {1, 0, 0}, 1e-5f, "centre ray");
  // The camera stands at x = 5 and the ray starts 0.3 further along its view.
  expectNear(ray.origin, {5.3f, 1, 0}, 1e-5f, "ray starts on the near plane");
  const CameraRay corner = cam->screenPointToRay({1280, 720, 0});
  const Vec3 onCorner = cam->worldToScreenPoint(corner.pointAt(50.0f));
  EXPECT_NEAR(onCorner.x, 1280.0f, 0.1f);
  EXPECT_NEAR(onCorner.y, 720.0f, 0.1f);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  World world;
  EXPECT_EQ(Camera::main(world), nullptr);
  addCamera(world, "untagged", "Untagged");
  Camera* disabled = addCamera(world, "disabled");
  disabled->setEnabled(false);
  Camera* inactive = addCamera(world, "inactive");
  inactive->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(world), nullptr);

  Camera* chosen = addCamera(world, "chosen");
  addCamera(world, "later");
  EXPECT_EQ(Camera::main(world), chosen);
  // Created before chosen, so it wins again once enabled: creation order counts, not the order of
  // enabling.
  disabled->setEnabled(true);
  EXPECT_EQ(Camera::main(world), disabled);
  chosen->gameObject().setActive(false);
  disabled->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(world)->gameObject().name(), "later");
}

// The order of the world's own search: the active scene before kept objects, each tree
// depth first with a parent before its children and children in sibling order.
TEST(Camera, MainFollowsTheWorldsSearchOrder) {
  World world;
  Camera* kept = addCamera(world, "kept");
  world.keepAcrossLoads(&kept->gameObject());
  EXPECT_EQ(Camera::main(world), kept);

  GameObject* rig = world.createObject("rig");
  GameObject* hidden = world.createObject("hidden", rig);
  hidden->setActive(false);
  Camera* underHidden = addCamera(world, "underHidden");
  underHidden->gameObject().setParent(hidden);
  EXPECT_EQ(Camera::main(world), kept);

  GameObject* arm = world.createObject("arm", rig);
  Camera* deep = addCamera(world, "deep");
  deep->gameObject().setParent(arm);
  Camera* sibling = addCamera(world, "sibling");
  sibling->gameObject().setParent(rig);
  EXPECT_EQ(Camera::main(world), deep);  // in the active scene, ahead of the kept one

  rig->setTag("MainCamera");
  // Added last, yet found first, because its object is the parent of the others.
  Camera* onRig = rig->addComponent<Camera>();
  EXPECT_EQ(Camera::main(world), onRig);
  onRig->setEnabled(false);
  // hidden was created under rig before arm, so its camera now comes ahead of deep.
  hidden->setActive(true);
  EXPECT_EQ(Camera::main(world), underHidden);
  // Switching off the root rules out every camera below it, which leaves only the kept one.
  rig->setActive(false);
  EXPECT_EQ(Camera::main(world), kept);
}

TEST(Camera, RendersOncePerFrameWhileActiveAndEnabled) {
  World world;
  Camera* a = addCamera(world, "a");
  Camera* b = addCamera(world, "b");
  int hooks = 0;
  a->onPostRender = [&](Camera& c) {
    EXPECT_EQ(&c, a);
    ++hooks;
  };
  world.runFrames(3);
  b->setEnabled(false);
  world.runFrames(2);
  b->setEnabled(true);
  a->gameObject().setActive(false);
  world.runFrames(1);
  // a renders in the first 3 + 2 frames and misses the last; b misses the middle two, giving 3 + 1
  // = 4.
  EXPECT_EQ(a->renderedFrames(), 5u);
  EXPECT_EQ(hooks, 5);
  EXPECT_EQ(b->renderedFrames(), 4u);
}

}  // namespace

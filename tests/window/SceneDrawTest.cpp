// The scene's draw lists, extracted from worlds built in code, and the projection's
// agreement with the camera's own world-to-screen.

#include "window/SceneDraw.h"

#include "platform/core/World.h"
#include "platform/nav/NavWalkable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"
#include "platform/services/HorseRiderController.h"
#include "platform/ui/Screen.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace platform;
using window::extractScene;
using window::MeshKind;
using window::SceneFrame;
using window::SceneOptions;

namespace {

std::shared_ptr<Material> material(const char* name, Color c) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = c;
  return m;
}

// The opaque lists are indexed by the numeric value of the mesh kind. The tests below also write
// the index directly, with 0 for Box, 1 for Sphere and 2 for Cylinder, so reordering the enum
// would break them.
std::size_t count(const SceneFrame& f, MeshKind k) { return f.opaque[static_cast<std::size_t>(k)].size(); }

// glm matrices are column-major, so the length of column 0, 1 or 2 is the drawn size along that
// local axis. A rotation leaves it unchanged, which lets turned objects be measured the same way
// as straight ones.
float columnLength(const glm::mat4& m, int i) { return glm::length(glm::vec3(m[i])); }

// A camera and a handful of drawables, each a case below.
struct Yard {
  World world;
  // A plain pointer to a component that lives in the world above, valid as long as the yard is.
  Camera* camera = nullptr;

  Yard() {
    GameObject* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    // Five up, ten back and tilted 20 degrees down, the camera looks towards positive z, so an
    // object with a larger z is farther away. The draw-order test counts on that.
    cam->transform().setPosition({0, 5, -10});
    cam->transform().setEulerAngles({20, 0, 0});
    camera = cam->addComponent<Camera>();
  }

  template <class C>
  GameObject* solid(const char* name, Vec3 at, std::shared_ptr<Material> m) {
    // The hold lasts to the end of the function, so the object is placed and given its collider
    // and renderer within one assembly. Collider fields that a test sets afterwards are changed
    // outside it.
    World::Assembly hold(world);
    GameObject* o = world.createObject(name);
    o->transform().setPosition(at);
    o->addComponent<C>();
    o->addComponent<MeshRenderer>()->sharedMaterials = {std::move(m)};
    return o;
  }
};

// Crate and Wall are the two boxes expected, Ball and Pill give the round shapes, and Hidden, Off
// and Zone must add nothing to the first extraction.
TEST(SceneDraw, EachRendererDrawsAsItsShapeInItsMaterialColour) {
  Yard y;
  GameObject* crate = y.solid<BoxCollider>("Crate", {1, 0.5f, 2}, material("Red", {1, 0, 0, 1}));
  // Size times scale gives the drawn box: 2 x 1, 1 x 2 and 3 x 1, so 2, 2 and 3. The turn of 30
  // degrees must not change those lengths.
  crate->getComponent<BoxCollider>()->size = {2, 1, 3};
  crate->transform().setLocalScale({1, 2, 1});
  crate->transform().setEulerAngles({0, 30, 0});
  GameObject* ball = y.solid<SphereCollider>("Ball", {-2, 1, 0}, material("Blue", {0, 0, 1, 1}));
  // A sphere cannot be stretched, so the uneven scale has to be settled by its largest axis: 0.5 x
  // 2 gives a radius of 1, and the ball stays round.
  ball->transform().setLocalScale({2, 1, 1});
  GameObject* pill = y.solid<CapsuleCollider>("Pill", {3, 1, 0}, material("Green", {0, 1, 0, 1}));
  pill->getComponent<CapsuleCollider>()->height = 3.0f;
  {
    World::Assembly hold(y.world);
    GameObject* wall = y.world.createObject("Wall");
    // The wall has no collider at all, so its box must come from the walkable's size.
    wall->addComponent<NavWalkable>()->size = {4, 2, 0.5f};
    wall->addComponent<MeshRenderer>();
  }
  // These two are left out for different reasons: the first object is inactive as a whole, while
  // the second is active and has just its renderer switched off.
  y.solid<BoxCollider>("Hidden", {0, 0, 0}, material("Grey", {})) ->setActive(false);
  y.solid<BoxCollider>("Off", {0, 0, 0}, material("Grey", {}))->getComponent<MeshRenderer>()->setEnabled(false);
  GameObject* zone = y.world.createObject("Zone");
  // A trigger without a renderer is not part of the picture. It shows up when the option is turned
  // on at the end of this test.
  zone->addComponent<BoxCollider>()->isTrigger = true;

  SceneFrame f;
  extractScene(y.world, SceneOptions{}, f);
  ASSERT_TRUE(f.hasCamera);
  ASSERT_EQ(count(f, MeshKind::Box), 2u);
  ASSERT_EQ(count(f, MeshKind::Sphere), 3u);  // the ball and the pill's two ends
  ASSERT_EQ(count(f, MeshKind::Cylinder), 1u);
  EXPECT_TRUE(f.transparent.empty());

  // Within a list the instances follow the order in which the objects were created, so the crate
  // comes first and the wall second.
  const window::Instance& box = f.opaque[0][0];
  EXPECT_EQ(box.color, glm::vec4(1, 0, 0, 1));
  EXPECT_NEAR(columnLength(box.model, 0), 2.0f, 1e-4f);
  EXPECT_NEAR(columnLength(box.model, 1), 2.0f, 1e-4f);  // 1 x scale 2
  EXPECT_NEAR(columnLength(box.model, 2), 3.0f, 1e-4f);
  const Bounds b = crate->getComponent<BoxCollider>()->bounds();
  // Column 3 holds the translation, so the drawn box must be centred where the collider's own
  // world bounds are.
  EXPECT_NEAR(glm::distance(glm::vec3(box.model[3]), b.center()), 0.0f, 1e-4f);
  const window::Instance& wall = f.opaque[0][1];
  EXPECT_EQ(wall.color, glm::vec4(1.0f));  // no material: white
  EXPECT_NEAR(columnLength(wall.model, 0), 4.0f, 1e-4f);

  const window::Instance& sphere = f.opaque[1][0];
  EXPECT_NEAR(columnLength(sphere.model, 0), 1.0f, 1e-4f);  // radius 0.5, largest scale 2
  const window::Instance& body = f.opaque[2][0];
  // The length of column 1 equals the height of the straight part, 3 - 2 x 0.5 = 2. The rounded
  // ends are the two extra spheres counted above.
  EXPECT_NEAR(columnLength(body.model, 1), 2.0f, 1e-4f);  // 3 end to end less two radii
  EXPECT_EQ(body.color, glm::vec4(0, 1, 0, 1));

  // The switch adds trigger volumes. They go to the transparent list with an alpha below one half,
  // so the scene behind them stays visible.
  extractScene(y.world, SceneOptions{true}, f);
  ASSERT_EQ(f.transparent.size(), 1u);  // the zone, faint
  EXPECT_LT(f.transparent[0].instance.color.w, 0.5f);
}

TEST(SceneDraw, TranslucentMaterialsDrawFarToNearAndEffectsShowNextFrame) {
  Yard y;
  // Near is created before Far, so creation order alone would put it first. The expected order,
  // Glass at 0.5 before Mist at 0.3, needs the sort by depth.
  GameObject* near = y.solid<BoxCollider>("Near", {0, 0, 0}, material("Mist", {1, 1, 1, 0.3f}));
  y.solid<BoxCollider>("Far", {0, 0, 30}, material("Glass", {1, 1, 1, 0.5f}));
  SceneFrame f;
  extractScene(y.world, SceneOptions{}, f);
  ASSERT_EQ(f.transparent.size(), 2u);
  EXPECT_FLOAT_EQ(f.transparent[0].instance.color.w, 0.5f);
  // Depth grows away from the camera. Blending needs the farther surface drawn first, or the
  // nearer one would not tint it.
  EXPECT_GT(f.transparent[0].depth, f.transparent[1].depth);

  auto* r = near->getComponent<MeshRenderer>();
  // Asking for material() gives this renderer a material of its own, while sharedMaterial() keeps
  // the common one, whose alpha is still 0.3 below. The new alpha of 1 also moves the crate from
  // the transparent list to the opaque one.
  r->material()->color = Color{0, 0, 1, 1};  // an effect recolours this renderer only
  extractScene(y.world, SceneOptions{}, f);
  ASSERT_EQ(count(f, MeshKind::Box), 1u);
  EXPECT_EQ(f.opaque[0][0].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(r->sharedMaterial()->color.a, 0.3f);
}

TEST(SceneDraw, RenderSettingsAndLightsComeThroughWithASunWhenThereIsNone) {
  Yard y;
  // The alpha of 0 is deliberate input: the clear colour keeps the red, green and blue but must
  // come out with alpha 1.
  y.camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 0.0f};
  SceneFrame f;
  extractScene(y.world, SceneOptions{}, f);
  EXPECT_EQ(f.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  ASSERT_EQ(f.lights.size(), 1u);  // the default sun
  EXPECT_LT(f.lights[0].direction.y, 0.0f);

  // The settings are taken by reference, so the changes below reach the next extraction without
  // being handed back.
  RenderSettings& s = y.world.system<RenderSystem>().settings();
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogEndDistance = 80.0f;
  s.ambientLight = Color{0.5f, 0.4f, 0.3f, 1.0f};
  GameObject* sun = y.world.createObject("Sun");
  // A pitch of 90 degrees turns the forward axis straight down, so the light's direction should be
  // (0, -1, 0).
  sun->transform().setEulerAngles({90, 0, 0});
  auto* light = sun->addComponent<Light>();
  light->type = LightType::Directional;
  // Intensity is multiplied into the colour: the light's white, 1 per channel, times 2 gives the
  // (2, 2, 2) expected below.
  light->intensity = 2.0f;
  y.world.createObject("Lamp")->addComponent<Light>();  // a point light is not a sun
  extractScene(y.world, SceneOptions{}, f);
  EXPECT_TRUE(f.fog);
  EXPECT_EQ(f.fogMode, FogMode::Linear);
  EXPECT_FLOAT_EQ(f.fogEnd, 80.0f);
  EXPECT_EQ(f.ambient, glm::vec3(0.5f, 0.4f, 0.3f));
  // Still one light: the scene's own sun has replaced the default one, and Lamp has added nothing.
  // The frame is reused, so this also shows that the earlier light was cleared.
  ASSERT_EQ(f.lights.size(), 1u);
  EXPECT_NEAR(f.lights[0].direction.y, -1.0f, 1e-5f);
  EXPECT_EQ(f.lights[0].color, glm::vec3(2.0f));

  // The same frame said there was a camera a moment ago, so the flag has to be reset by the
  // extraction and not just set.
  y.camera->gameObject().setActive(false);
  extractScene(y.world, SceneOptions{}, f);
  EXPECT_FALSE(f.hasCamera);
}

// The horse figure's parts spread along the way it faces, and a mounted rider adds its own.
TEST(SceneDraw, AHorseIsAFigureAlongItsForwardAxisWithItsRider) {
  struct Case {
    float yaw;
    bool mounted;
  };
  std::size_t alone = 0, ridden = 0;
  // The second and third cases share a yaw and differ in the rider alone. The first case's count
  // is overwritten by the second's, so the final comparison is between two horses facing the same
  // way.
  for (const Case c : {Case{0.0f, false}, Case{90.0f, false}, Case{90.0f, true}}) {
    Yard y;
    {
      World::Assembly hold(y.world);
      GameObject* horse = y.world.createObject("Horse");
      horse->transform().setEulerAngles({0, c.yaw, 0});
      auto* cc = horse->addComponent<CharacterController>();
      cc->radius = 0.6f;
      cc->height = 1.8f;
      // With its centre at 0.9 and a height of 1.8, the controller reaches from y = 0 to y = 1.8.
      // The height limits below follow from that.
      cc->center = {0, 0.9f, 0};
      horse->addComponent<AnimalController>()->mounted = c.mounted;
    }
    SceneFrame f;
    extractScene(y.world, SceneOptions{}, f);
    // The bounds start inside out, so the first instance replaces both. They enclose the centres
    // of the parts, not their surfaces.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& list : f.opaque)
      for (const auto& i : list) {
        lo = glm::min(lo, glm::vec3(i.model[3]));
        hi = glm::max(hi, glm::vec3(i.model[3]));
      }
    const glm::vec3 span = hi - lo;
    // At yaw 0 the horse faces along z. A turn of 90 degrees brings its length onto x, so the two
    // axes change places in the check.
    if (c.yaw == 0.0f)
      EXPECT_GT(span.z, 2.0f * span.x);
    else
      EXPECT_GT(span.x, 2.0f * span.z);
    EXPECT_GE(lo.y, -0.01f);
    // The limit is 1.8 x 1.4 = 2.52, which leaves room above the controller for a raised head and
    // for the rider.
    EXPECT_LE(hi.y, 1.8f * 1.4f);
    (c.mounted ? ridden : alone) = f.instanceCount();
  }
  EXPECT_GT(ridden, alone);
}

TEST(SceneDraw, ModelPartsDrawAsTheFiguresTheyStandForInTheirColours) {
  Yard y;
  // The colours work as labels: each model has its own, so the pieces drawn for it can be counted
  // by exact colour afterwards.
  const glm::vec4 bay(0.6f, 0.3f, 0.1f, 1.0f), red(0.8f, 0.1f, 0.1f, 1.0f), blue(0.1f, 0.2f, 0.8f, 1.0f);
  auto part = [&](GameObject* parent, const char* mesh, glm::vec4 c) {
    GameObject* o = y.world.createObject(mesh, parent);
    auto* r = o->addComponent<SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    r->sharedMaterials = {material(mesh, Color{c.x, c.y, c.z, c.w})};
    return o;
  };
  {
    World::Assembly hold(y.world);
    // A showroom horse: a collider and its parts, no controller.
    GameObject* show = y.world.createObject("Bay");
    show->addComponent<BoxCollider>()->size = {1.4f, 2.4f, 2.8f};
    // No AnimalController is added here, so the horse must be recognised by its body model. The
    // mane is black to keep it out of the coat count.
    part(show, "HorseBody", bay);
    part(show, "HorseMane", glm::vec4(0, 0, 0, 1));
    // A rider model standing alone, and one on a ridden horse's seat.
    part(y.world.createObject("Sam"), "Rider", red)->transform().setPosition({5, 0, 0});
    GameObject* horse = y.world.createObject("Horse");
    // This horse stands at x = -5 and Sam at x = 5, far enough apart that a red piece in the wrong
    // place fails the half-unit check on x.
    horse->transform().setPosition({-5, 0, 0});
    GameObject* seat = y.world.createObject("Seat", horse);
    part(seat, "Rider", blue);
    auto* controller = horse->addComponent<AnimalController>();
    controller->mounted = true;
    // The controller points at the seat, not at the model. The blue rider mesh is on the seat's
    // child.
    controller->rider = seat;
  }
  SceneFrame f;
  extractScene(y.world, SceneOptions{}, f);
  std::size_t coat = 0, standing = 0, seated = 0;
  float standingLow = 1e9f, standingHigh = -1e9f;
  for (const auto& list : f.opaque)
    for (const auto& i : list) {
      coat += i.color == bay;
      if (i.color == blue) ++seated;
      if (i.color == red) {
        ++standing;
        standingLow = std::min(standingLow, i.model[3].y);
        standingHigh = std::max(standingHigh, i.model[3].y);
        EXPECT_NEAR(i.model[3].x, 5.0f, 0.5f);
      }
    }
  EXPECT_GE(coat, 6u) << "body, neck, head and legs in the coat's colour";
  EXPECT_GE(standing, 1u) << "the lone rider stands as a figure in its colour";
  // A centre above 0.8 shows that the model became an upright figure and did not stay a piece at
  // the object's origin.
  EXPECT_GT(standingHigh, 0.8f);
  EXPECT_GE(seated, 1u) << "the seated rider's shirt takes its model's colour";
  // No part is a unit box of its own: the seated model rides with its horse, not beside it.
  for (const auto& i : f.opaque[static_cast<std::size_t>(MeshKind::Box)])
    EXPECT_FALSE(i.color == red && std::abs(columnLength(i.model, 0) - 1.0f) < 1e-4f);
}

TEST(SceneDraw, LinesBecomeRibbonsAndPlayingParticlesABurst) {
  Yard y;
  {
    World::Assembly hold(y.world);
    auto* line = y.world.createObject("Path")->addComponent<LineRenderer>();
    line->sharedMaterials = {material("PathLine", {1, 0.85f, 0.2f, 1})};
    // Three points make an L of two segments, with the corner shared by both.
    line->setPositions({{0, 0.2f, 0}, {0, 0.2f, 10}, {10, 0.2f, 10}});
    line->setWidth(0.6f, 0.2f);
  }
  // Nothing calls play(), yet particles are expected in the first extraction, so a new system
  // starts by itself.
  auto* ps = y.world.createObject("Confetti")->addComponent<ParticleSystem>();
  SceneFrame f;
  extractScene(y.world, SceneOptions{}, f);
  ASSERT_EQ(f.ribbons.size(), 12u);  // two segments, two triangles each
  EXPECT_EQ(f.ribbons[0].color, glm::vec4(1, 0.85f, 0.2f, 1));
  // The first two vertices lie on opposite edges of the ribbon's start, so their distance is the
  // start width of 0.6, not the end width of 0.2.
  EXPECT_NEAR(glm::distance(f.ribbons[0].position, f.ribbons[1].position), 0.6f, 1e-4f);
  // The yard has no solid objects and ribbons are kept in their own list, so this count is made of
  // particles alone.
  const std::size_t playing = f.instanceCount();
  EXPECT_GT(playing, 10u);
  ps->stop();
  extractScene(y.world, SceneOptions{}, f);
  EXPECT_EQ(f.instanceCount(), 0u);
  // A point code computed from nothing (NaN) leaves the line out rather than the GPU guessing.
  y.world.find("Path")->getComponent<LineRenderer>()->setPosition(1, Vec3(std::nanf(""), 0, 0));
  extractScene(y.world, SceneOptions{}, f);
  // Point 1 is the corner, so both segments touch it and no part of the line can remain. The frame
  // held ribbons before, so the list must also have been cleared.
  EXPECT_TRUE(f.ribbons.empty());
}

TEST(Projection, MatchesTheCamerasWorldToScreenWithinAFractionOfAPixel) {
  struct Pose {
    Vec3 position;
    Vec3 euler;
    float fov;
    int width, height;
  };
  // The poses cover a plain downward tilt, a view with yaw and roll, and one looking upward on a
  // narrower 5:4 screen, each with its own field of view.
  const Pose poses[] = {{{0, 32, -44}, {38, 0, 0}, 60.0f, 1920, 1080},
                        {{3, 2, -5}, {10, -35, 5}, 45.0f, 1920, 1080},
                        {{-20, 4, 8}, {-15, 120, 0}, 75.0f, 1280, 1024}};
  const Vec3 points[] = {{0, 0, 0}, {16, 0, 4}, {-20, 1.5f, -12}, {10, 3, 12}, {0.5f, 0.05f, -20}};
  for (const Pose& p : poses) {
    World world;
    // projectionMatrix is given no size, so the aspect ratio has to reach it through the camera's
    // world. The size is therefore set before anything is projected.
    world.system<ScreenSystem>().setSize(p.width, p.height);
    GameObject* o = world.createObject("cam");
    o->setTag("MainCamera");
    o->transform().setPosition(p.position);
    o->transform().setEulerAngles(p.euler);
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = p.fov;
    // Matrices apply from right to left: a point goes into the camera's space first and is
    // projected after that.
    const glm::mat4 vp = window::projectionMatrix(*cam) * window::viewMatrix(o->transform());
    for (const Vec3& pt : points) {
      const Vec3 want = cam->worldToScreenPoint(pt);
      // The z of the result is the distance in front of the camera. Points before the near plane
      // are not drawn, and behind the camera the division by w would mirror them.
      if (want.z <= cam->nearClipPlane) continue;
      const glm::vec4 clip = vp * glm::vec4(pt, 1.0f);
      // Dividing by w gives -1 to 1, which is moved to 0 to the width: 0 lands on pixel 960 of
      // 1920. The y axis is not flipped, so both sides count up from the bottom.
      const float x = (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(p.width);
      const float yy = (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(p.height);
      EXPECT_NEAR(x, want.x, 0.01f);
      EXPECT_NEAR(yy, want.y, 0.01f);
      // A perspective matrix leaves the distance along the view in w, which must agree with the
      // camera's z.
      EXPECT_NEAR(clip.w, want.z, 1e-3f);
      EXPECT_GT(clip.z / clip.w, -1.0f);
      EXPECT_LT(clip.z / clip.w, 1.0f);
    }
  }
}

}  // namespace

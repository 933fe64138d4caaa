// The objective marker: a copy of its template in the HUD, placed over the objective's
// projection on a 1920 x 1080 screen, pinned to the edges, hidden near the viewpoint.

#include "GuidanceFixture.h"

#include "guidance/LocationMarker.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

using namespace guidance_test;
using game::LocationMarker;

// A camera at the origin looking along +z, the HUD under a canvas, a marker template
// (image root with a rect of `imageSize`, text child) kept under the inactive template
// root, and the objective 40 units ahead.
struct Marker : Stage {
  // Receives the marker's copy. copy() takes its child 0, so nothing else may be put in here
  // first.
  GameObject* hud = nullptr;
  GameObject* original = nullptr;
  GameObject* cameraObject = nullptr;
  GameObject* objective = nullptr;
  LocationMarker* marker = nullptr;

  // Does not step the world, so a test can still change the scene before the marker first runs.
  // Without withManager the gameManager handle stays empty; without withText the label child
  // exists but carries no Text.
  explicit Marker(Vec2 imageSize = {100, 60}, bool withManager = true, bool withText = true) {
    GameObject* canvas = object("Canvas", {0, 0, 0});
    canvas->addComponent<Canvas>();
    hud = object("HUD", {0, 0, 0}, canvas);
    if (withManager) gameManagerWithHud(hud);

    GameObject* templates = object("__Templates", {0, 0, 0});
    templates->setActive(false);
    original = object("MarkerTemplate", {0, 0, 0}, templates);
    original->addComponent<UiRect>()->size = imageSize;
    original->addComponent<Image>();
    GameObject* label = object("Distance", {0, 0, 0}, original);
    if (withText) label->addComponent<Text>();

    cameraObject = camera("Main Camera", {0, 0, 0}, 0.0f);

    objective = object("Objective", {0, 0, 40});
    // Inactive while the marker is added, so that mapTemplate is set before the component comes
    // alive.
    objective->setActive(false);
    marker = objective->addComponent<LocationMarker>();
    marker->mapTemplate = Ref<GameObject>(original);
    objective->setActive(true);
  }

  // The tag makes a camera the main one, not its name, and tests hand the role over by retagging
  // the old camera. A yaw of 0 looks along +z, 180 along -z.
  GameObject* camera(const std::string& name, const Vec3& position, float yaw) {
    GameObject* o = object(name, position);
    o->transform().setRotation(math::euler(0.0f, yaw, 0.0f));
    o->setTag("MainCamera");
    o->addComponent<Camera>();
    return o;
  }

  // Needs a marker that has already made its copy, so tests step the world before using this or
  // the helpers built on it.
  GameObject* copy() const { return hud->child(0); }
  Text* meter() const { return copy()->child(0)->getComponent<Text>(); }
  Vec2 placed() const { return copy()->getComponent<UiRect>()->screenPosition(); }
  // The label is checked through the hierarchy, so hiding the copy, the label or the HUD above
  // them each counts as hidden.
  bool shown() const { return copy()->activeSelf() && copy()->child(0)->activeInHierarchy(); }
  void placeObjective(const Vec3& p) {
    objective->transform().setPosition(p);
    world.step();
  }
};

TEST(LocationMarker, StartPutsACopyOfTheTemplateInTheHud) {
  Marker m;
  m.world.step();
  ASSERT_EQ(m.hud->childCount(), 1u);
  EXPECT_NE(m.copy(), m.original);
  EXPECT_EQ(m.marker->img.get(), m.copy()->getComponent<Image>());
  EXPECT_EQ(m.marker->Meter.get(), m.meter());
  EXPECT_EQ(m.marker->targets.get(), m.cameraObject);
  EXPECT_TRUE(m.shown());
  EXPECT_EQ(m.meter()->text, "40 M");
  // The objective lies on the camera's axis, so it projects to the centre: 1920 / 2 and 1080 / 2.
  EXPECT_EQ(m.placed(), Vec2(960, 540));
}

TEST(LocationMarker, ShownFromFifteenUnitsHiddenNearerAndTheDistanceTruncated) {
  struct Case {
    float z;
    bool shown;
    const char* text;
  };
  // The limit of 15 is inclusive. The text is refreshed even while hidden, and 123.9 gives 123
  // because the fraction is dropped, not rounded.
  const Case cases[] = {
      {15.0f, true, "15 M"},
      {14.99f, false, "14 M"},
      {123.9f, true, "123 M"},
  };
  // One marker serves all rows, so the third also shows that a hidden marker comes back.
  Marker m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    m.placeObjective({0, 0, c.z});
    EXPECT_EQ(m.shown(), c.shown);
    EXPECT_EQ(m.meter()->text, c.text);
  }
}

TEST(LocationMarker, HeldWithinTheScreenBoundsOfAHundredPixelImage) {
  // minX = (100 + 150) / 2 = 125, maxX = 1920 - 125; minY = 60 / 2; maxY = 1080 + 70 - 125.
  struct Case {
    const char* name;
    Vec3 objective;
    Vec3 offSet;
    Vec2 placed;
  };
  const Case cases[] = {
      {"centre", {0, 0, 40}, {0, 0, 0}, {960, 540}},
      {"offset, z ignored", {0, 0, 40}, {50, -20, 99}, {1010, 520}},
      {"far right", {400, 0, 40}, {0, 0, 0}, {1795, 540}},
      {"far left", {-400, 0, 40}, {0, 0, 0}, {125, 540}},
      {"far up", {0, 400, 40}, {0, 0, 0}, {960, 1025}},
      {"far down", {0, -400, 40}, {0, 0, 0}, {960, 30}},
  };
  Marker m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written in every row, zeros included, so the second row's offset (960 + 50 = 1010, 540 - 20
    // = 520) does not carry over.
    m.marker->offSet = c.offSet;
    m.placeObjective(c.objective);
    EXPECT_NEAR(m.placed().x, c.placed.x, 0.01f);
    EXPECT_NEAR(m.placed().y, c.placed.y, 0.01f);
  }
}

TEST(LocationMarker, BehindTheCameraPinnedToTheMarginOppositeItsMirroredProjection) {
  struct Case {
    const char* name;
    Vec3 objective;
    float x;
  };
  // Behind the camera the projection is mirrored: an objective to the right lands left
  // of the centre.
  const Case cases[] = {
      {"projection left of the centre", {10, 0, -40}, 1795},
      {"projection right of the centre", {-10, 0, -40}, 125},
      {"projection on the centre", {0, 0, -40}, 125},
  };
  Marker m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.placeObjective(c.objective);
    // A projection left of 960 goes to the right margin, 1795. One exactly on 960 does not count
    // as left and goes to 125.
    EXPECT_FLOAT_EQ(m.placed().x, c.x);
    EXPECT_NEAR(m.placed().y, 540.0f, 0.01f);
    // Being behind the camera does not hide the marker; only the distance does, and here it is at
    // least 40.
    EXPECT_TRUE(m.shown());
  }
}

TEST(LocationMarker, ANewMainCameraProjectsAtOnceWhileTheViewpointStaysUntilReenabled) {
  Marker m;
  m.placeObjective({0, 0, 20});
  // The new camera is 8.9 units from the objective and faces away from it.
  m.cameraObject->setTag("Untagged");
  // Seen from here the objective is offset by (-4, 0, 8) while the camera looks along -z, so it
  // lies behind.
  GameObject* second = m.camera("Second Camera", {4, 0, 12}, 180.0f);
  const Camera* secondCamera = second->getComponent<Camera>();
  const float projectedX = secondCamera->worldToScreenPoint({0, 0, 20}).x;
  // Between 125 and 960 the clamp leaves x alone, while a marker judged to be behind would be
  // pinned to 1795. The result therefore tells which camera supplied the facing.
  ASSERT_GT(projectedX, 125.0f);
  ASSERT_LT(projectedX, 960.0f);  // pinned to 1795 if facing were taken from it
  m.world.step();
  EXPECT_EQ(m.marker->targets.get(), m.cameraObject);
  EXPECT_NEAR(m.placed().x, projectedX, 0.01f);
  EXPECT_TRUE(m.shown());
  // Still measured from the first camera at the origin; from the second it would be 8.
  EXPECT_EQ(m.meter()->text, "20 M");

  m.marker->setEnabled(false);
  EXPECT_FALSE(m.shown());
  m.marker->setEnabled(true);
  // Re-enabling makes the marker look up its viewpoint again. Distance and facing now come from
  // the second camera: the square root of 16 + 64 is 8.9, shown as 8 and under the limit of 15.
  m.world.step();
  EXPECT_EQ(m.marker->targets.get(), second);
  EXPECT_FALSE(m.shown());
  EXPECT_EQ(m.meter()->text, "8 M");
  // The position is updated even though the marker is hidden.
  EXPECT_FLOAT_EQ(m.placed().x, 1795.0f);
}

TEST(LocationMarker, DisabledOrDestroyedItHidesTheCopyWhichStaysInTheHud) {
  Marker m;
  m.world.step();
  m.marker->setEnabled(false);
  EXPECT_FALSE(m.shown());
  m.marker->setEnabled(true);
  // Enabling shows the copy at once, with no step in between.
  EXPECT_TRUE(m.shown());
  // The copy is a child of the HUD, not of the objective, so it survives. m.objective and m.marker
  // must not be used after the step.
  m.world.destroy(m.objective);
  m.world.step();
  ASSERT_EQ(m.hud->childCount(), 1u);
  EXPECT_FALSE(m.shown());
}

TEST(LocationMarker, AStepWithoutAMainCameraChangesNothing) {
  Marker m;
  m.world.step();
  m.cameraObject->setTag("Untagged");
  // With a main camera this would read 400 M at the right margin, so the old text and position
  // below prove that nothing was rewritten.
  m.placeObjective({400, 0, 10});
  EXPECT_TRUE(m.shown());
  EXPECT_EQ(m.meter()->text, "40 M");
  EXPECT_EQ(m.placed(), Vec2(960, 540));
}

TEST(LocationMarker, AViewpointDestroyedSinceIsReplacedByTheMainCamera) {
  Marker m;
  m.world.step();
  // Ten units short of the objective at z = 40, hence the 10 M below and a hidden marker.
  GameObject* second = m.camera("Second Camera", {0, 0, 30}, 0.0f);
  m.world.destroy(m.cameraObject);
  m.world.step();
  m.world.step();
  EXPECT_EQ(m.marker->targets.get(), second);
  EXPECT_EQ(m.meter()->text, "10 M");
  EXPECT_FALSE(m.shown());
}

TEST(LocationMarker, AMarkerWiderThanTheScreenFollowsTheEnginesClamp) {
  // minX = (2000 + 150) / 2 = 1075 lies above maxX = 845: below the minimum gives the
  // minimum, anything else the maximum.
  struct Case {
    const char* name;
    Vec3 objective;
    float x;
  };
  const Case cases[] = {
      {"centre", {0, 0, 40}, 1075},
      {"far right", {400, 0, 40}, 845},
  };
  Marker m({2000, 60});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.placeObjective(c.objective);
    // The centre projects to 960, below 1075, and gets the minimum. Far right projects above 1075
    // and gets the maximum, 845, although that is the smaller number.
    EXPECT_FLOAT_EQ(m.placed().x, c.x);
  }
}

TEST(LocationMarker, WithoutItsPartsTheMarkerStaysInertAndSaysWhy) {
  {
    SCOPED_TRACE("no gameplay manager");
    Marker m({100, 60}, false);
    // Several frames, so that the single log line below shows the reason is given once and not in
    // every frame.
    m.world.runFrames(3);
    EXPECT_EQ(m.hud->childCount(), 0u);
    EXPECT_FALSE(m.marker->img);
    EXPECT_EQ(Stage::logLinesWith("no gameplay HUD"), 1u);
  }
  {
    SCOPED_TRACE("template without a text child");
    Marker m({100, 60}, true, false);
    m.world.runFrames(3);
    // The copy is made before its parts are checked, so it stays in the HUD even though Meter
    // remains empty.
    ASSERT_EQ(m.hud->childCount(), 1u);
    EXPECT_FALSE(m.marker->Meter);
    EXPECT_EQ(Stage::logLinesWith("lacks its image, rect or text"), 1u);
    const std::vector<RuleFinding> findings = m.findings("LocationMarker", *m.marker);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].message, "the template's first child needs a Text");
    // No assertion follows: the toggle only has to run through with Meter empty.
    m.marker->setEnabled(false);
    m.marker->setEnabled(true);
  }
}

}  // namespace

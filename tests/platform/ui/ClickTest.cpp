/*
 * Checks how clicks reach widgets and what stops them. click() aims at a given widget and refuses
 * if a player couldn't press it there; clickAt() starts from a point and finds the topmost target.
 * Two parameterised suites take small set-up functions from tables: Cover puts something over or
 * near a button, and Refusal switches off the button or something it depends on. The result
 * carries a status and the path of what refused, and button handlers run only when it says
 * clicked.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using uitest::Counter;
using uitest::Ui;

namespace {

struct CoverCase {
  // Becomes part of the test's name, so it has to be unique within the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::function<void(Ui&, Button&)> arrange;
  ClickStatus expected;
  const char* by;  // expected refusal source, "" when clicked
};

class Cover : public testing::TestWithParam<CoverCase> {};

TEST_P(Cover, FullScreenPanelBlocksOnlyWhenDrawnAboveAndTouchable) {
  const CoverCase& c = GetParam();
  Ui u;
  Button* ok = u.button("OK");
  Counter clicks;
  clicks.attach(ok->onClick);
  c.arrange(u, *ok);

  const ClickResult r = u.ui().click(*ok);
  EXPECT_EQ(r.status, c.expected) << r.describe();
  EXPECT_EQ(r.by, c.by);
  EXPECT_EQ(clicks.calls, r.clicked() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, Cover,
    testing::Values(
        CoverCase{"Nothing", [](Ui&, Button&) {}, ClickStatus::Clicked, ""},
        CoverCase{"PanelAbove", [](Ui& u, Button&) { u.panel("Shade"); }, ClickStatus::Blocked,
                  "Canvas/Shade"},
        CoverCase{"PanelBelow",
                  [](Ui& u, Button& b) {
                    // Created after the button, but made its parent: drawn first.
                    GameObject* back = &u.panel("Back")->gameObject();
                    b.gameObject().setParent(back);
                  },
                  ClickStatus::Clicked, ""},
        CoverCase{"PanelInactive",
                  [](Ui& u, Button&) { u.panel("Shade")->gameObject().setActive(false); },
                  ClickStatus::Clicked, ""},
        CoverCase{"PanelImageDisabled",
                  [](Ui& u, Button&) { u.panel("Shade")->setEnabled(false); },
                  ClickStatus::Clicked, ""},
        CoverCase{"PanelNotARaycastTarget",
                  [](Ui& u, Button&) { u.panel("Shade")->raycastTarget = false; },
                  ClickStatus::Clicked, ""},
        CoverCase{"PanelGroupLetsRaysThrough",
                  [](Ui& u, Button&) {
                    // The group sits on the panel itself, so the panel's image stays enabled and a
                    // raycast target, yet lets the click through.
                    u.panel("Shade")->gameObject().addComponent<CanvasGroup>()->blocksRaycasts =
                        false;
                  },
                  ClickStatus::Clicked, ""},
        CoverCase{"PanelNotOverTheCentre",
                  [](Ui& u, Button&) {
                    u.rect("Strip", nullptr, {0, 0}, {1920, 100})->addComponent<Image>();
                  },
                  ClickStatus::Clicked, ""},
        CoverCase{"PanelOnDisabledCanvasAbove",
                  [](Ui& u, Button&) {
                    Canvas* top = u.makeCanvas("Top", 10);
                    u.panel("Shade", &top->gameObject());
                    // Order 10 would put this canvas on top, but once disabled it no longer blocks
                    // what lies below.
                    top->setEnabled(false);
                  },
                  ClickStatus::Clicked, ""},
        CoverCase{"EarlierCanvasWithHigherOrder",
                  [](Ui& u, Button& b) {
                    // The button moves to a later canvas, drawn below the first one.
                    Canvas* low = u.makeCanvas("Low", -1);
                    // The button now sits at order -1, under the first canvas, so a panel there
                    // covers it even though the first canvas is older.
                    b.gameObject().setParent(&low->gameObject());
                    u.panel("Shade");
                  },
                  ClickStatus::Blocked, "Canvas/Shade"},
        CoverCase{"LaterCanvasWithLowerOrder",
                  [](Ui& u, Button&) {
                    // Sorting order beats age: this canvas is newer, yet at -1 it lies under the
                    // button's canvas.
                    Canvas* low = u.makeCanvas("Low", -1);
                    u.panel("Shade", &low->gameObject());
                  },
                  ClickStatus::Clicked, ""},
        CoverCase{"OwnLabelAbove",
                  [](Ui& u, Button& b) {
                    // A child image drawn over the button counts as part of it, so a label can't
                    // block its own button.
                    u.rect("Label", &b.gameObject(), {0, 0}, {120, 80})->addComponent<Image>();
                  },
                  ClickStatus::Clicked, ""},
        CoverCase{"OtherButtonAbove",
                  [](Ui& u, Button&) { u.button("Other", nullptr, {880, 480}); },
                  ClickStatus::Blocked, "Canvas/Other"}),
    [](const testing::TestParamInfo<CoverCase>& i) { return std::string(i.param.name); });

struct RefusalCase {
  const char* name;
  std::function<void(Ui&, Button&)> arrange;
  ClickStatus expected;
  const char* by;
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, ClickRefusedWithReasonAndNoHandlerRuns) {
  const RefusalCase& c = GetParam();
  Ui u;
  GameObject* dialog = u.world.createObject("Dialog", u.canvasObject);
  Button* ok = u.button("OK", dialog);
  Counter clicks;
  clicks.attach(ok->onClick);
  c.arrange(u, *ok);

  // Asking first must give the same status as clicking and, by the count at the end, run no
  // handler.
  EXPECT_EQ(u.ui().canClick(*ok).status, c.expected);
  const ClickResult r = u.ui().click(*ok);
  EXPECT_EQ(r.status, c.expected) << r.describe();
  // The source is the canvas if that is disabled and the object with the group if a group refuses.
  // Otherwise it is the button's own path, even when the inactive object is its parent.
  EXPECT_EQ(r.by, c.by);
  EXPECT_EQ(clicks.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, Refusal,
    testing::Values(
        RefusalCase{"CanvasDisabled", [](Ui& u, Button&) { u.canvas->setEnabled(false); },
                    ClickStatus::CanvasDisabled, "Canvas"},
        RefusalCase{"ObjectInactive", [](Ui&, Button& b) { b.gameObject().setActive(false); },
                    ClickStatus::Inactive, "Canvas/Dialog/OK"},
        RefusalCase{"ParentInactive",
                    [](Ui&, Button& b) { b.gameObject().parent()->setActive(false); },
                    ClickStatus::Inactive, "Canvas/Dialog/OK"},
        RefusalCase{"ComponentDisabled", [](Ui&, Button& b) { b.setEnabled(false); },
                    ClickStatus::Inactive, "Canvas/Dialog/OK"},
        RefusalCase{"NotInteractable", [](Ui&, Button& b) { b.interactable = false; },
                    ClickStatus::NotInteractable, "Canvas/Dialog/OK"},
        RefusalCase{"GroupNotInteractable",
                    [](Ui&, Button& b) {
                      b.gameObject().parent()->addComponent<CanvasGroup>()->interactable = false;
                    },
                    ClickStatus::NotInteractable, "Canvas/Dialog"},
        RefusalCase{"GroupNotBlockingRaycasts",
                    [](Ui&, Button& b) {
                      // With rays passing through its group the button can't be hit, which is
                      // reported as not interactable with the group's object as the source.
                      b.gameObject().parent()->addComponent<CanvasGroup>()->blocksRaycasts = false;
                    },
                    ClickStatus::NotInteractable, "Canvas/Dialog"},
        RefusalCase{"NoCanvas",
                    [](Ui&, Button& b) { b.gameObject().parent()->setParent(nullptr); },
                    ClickStatus::NoCanvas, "Dialog/OK"}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST(UiClick, DisabledGroupComponentHasNoEffect) {
  Ui u;
  Button* ok = u.button("OK");
  auto* g = u.canvasObject->addComponent<CanvasGroup>();
  g->interactable = false;
  g->setEnabled(false);
  EXPECT_TRUE(u.ui().click(*ok).clicked());
}

TEST(UiClick, ClickAtRoutesToTopmostWidgetThroughItsLabel) {
  Ui u;
  Button* left = u.button("Left", nullptr, {100, 100});
  Button* right = u.button("Right", nullptr, {400, 100});
  u.rect("Label", &right->gameObject(), {10, 10}, {50, 20})->addComponent<Image>();
  Counter l, r;
  l.attach(left->onClick);
  r.attach(right->onClick);

  EXPECT_TRUE(u.ui().clickAt({150, 140}).clicked());
  // The label starts at 10,10 inside a button at 400,100, so it begins at 410,110 and the point
  // 415,115 lies on it. The click goes up to the button, which is the target.
  const ClickResult viaLabel = u.ui().clickAt({415, 115});  // on the label
  EXPECT_TRUE(viaLabel.clicked());
  EXPECT_EQ(viaLabel.target.get(), right);
  EXPECT_EQ(l.calls, 1);
  EXPECT_EQ(r.calls, 1);

  const ClickResult empty = u.ui().clickAt({1500, 900});
  EXPECT_EQ(empty.status, ClickStatus::Missed);
  EXPECT_EQ(empty.by, "");

  u.panel("Shade");
  const ClickResult blocked = u.ui().clickAt({150, 140});
  // A click at a point has no button in mind, so a shade in the way gives Missed, not Blocked, and
  // is named as what was hit. The empty spot above gives Missed with no name.
  EXPECT_EQ(blocked.status, ClickStatus::Missed);
  EXPECT_EQ(blocked.by, "Canvas/Shade");
  EXPECT_EQ(l.calls, 1);
}

TEST(UiClick, ClickAtANotInteractableWidgetIsRefusedNotPassedBelow) {
  Ui u;
  Button* below = u.button("Below");
  Button* above = u.button("Above");
  above->interactable = false;
  Counter b;
  b.attach(below->onClick);
  // Both buttons lie at the default place and the later one is on top. It takes the hit and
  // refuses, and the click doesn't fall through to the one below.
  const ClickResult r = u.ui().clickAt({950, 540});
  EXPECT_EQ(r.status, ClickStatus::NotInteractable);
  EXPECT_EQ(r.target.get(), above);
  EXPECT_EQ(b.calls, 0);
}

TEST(UiClick, ButtonWorksAtTimeScaleZero) {
  Ui u;
  Button* ok = u.button("OK");
  Counter clicks;
  clicks.attach(ok->onClick);
  u.world.setTimeScale(0.0f);
  u.world.runFrames(3);
  EXPECT_TRUE(u.ui().click(*ok).clicked());
  EXPECT_TRUE(u.ui().clickAt({950, 540}).clicked());
  EXPECT_EQ(clicks.calls, 2);
  EXPECT_EQ(u.world.time().time, 0.0);
}

TEST(UiClick, ClickingAToggleFlipsIt) {
  Ui u;
  GameObject* o = u.rect("Music", nullptr, {0, 0}, {100, 100});
  auto* t = o->addComponent<Toggle>();
  std::vector<bool> seen;
  // Reads isOn inside the listener, so it also checks that the value has changed before listeners
  // are told.
  t->onValueChanged.addListener([&] { seen.push_back(t->isOn); });
  EXPECT_TRUE(u.ui().clickAt({50, 50}).clicked());
  EXPECT_TRUE(u.ui().click(*t).clicked());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(UiClick, HandlerThatHidesItsOwnPanelIsSafe) {
  Ui u;
  GameObject* dialog = u.world.createObject("Dialog", u.canvasObject);
  Button* ok = u.button("OK", dialog);
  ok->onClick.addListener([&] {
    dialog->setActive(false);
    // Destruction waits for the next step, so the button can still be asked about after the click.
    // Hiding works at once, which is why canClick() then answers Inactive.
    u.world.destroy(dialog);
  });
  EXPECT_TRUE(u.ui().click(*ok).clicked());
  EXPECT_EQ(u.ui().canClick(*ok).status, ClickStatus::Inactive);
  u.world.step();
  EXPECT_EQ(u.world.find("Canvas/Dialog"), nullptr);
}

TEST(UiClick, ObserverHearsClicksAndRefusals) {
  Ui u;
  uitest::Recorder rec;
  u.ui().addObserver(&rec);
  Button* ok = u.button("OK");
  u.ui().click(*ok);
  u.canvas->setEnabled(false);
  u.ui().click(*ok);
  u.ui().removeObserver(&rec);
  // After removal this refusal goes unheard, so the list keeps two lines.
  u.ui().click(*ok);
  EXPECT_EQ(rec.lines,
            (std::vector<std::string>{"click Canvas/OK", "refused CanvasDisabled by Canvas"}));
}

}  // namespace

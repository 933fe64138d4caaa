// The UI's draw list: the order and rects the UI system hit-tests with, and what each
// widget shows, from canvases built in code.

#include "window/UiDraw.h"

#include "platform/content/Assets.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using window::extractUi;
using window::UiItem;
using window::UiItemKind;

namespace {

struct Screen {
  World world;

  GameObject* canvas(const char* name, int order) {
    GameObject* o = world.createObject(name);
    o->addComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  // With the pivot at (0, 0), the anchored position is the rectangle's lower left corner, so the
  // tests can write plain corner and size pairs. A null parent puts the object at the top of the
  // world, under no canvas.
  GameObject* rect(const char* name, GameObject* parent, Vec2 min, Vec2 size) {
    GameObject* o = world.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->pivot = Vec2(0.0f);
    r->anchoredPosition = min;
    r->size = size;
    return o;
  }
  // Each call extracts into a new list, so a test sees the world as it is at that moment.
  std::vector<UiItem> items() {
    std::vector<UiItem> out;
    extractUi(world, out);
    return out;
  }
};

// A path names the parents as well, so comparing paths checks both which object was drawn and
// where it sits in the hierarchy.
std::vector<std::string> paths(const std::vector<UiItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.object->path());
  return out;
}

TEST(UiDraw, CanvasesDrawBySortingOrderThenHierarchyAndHiddenOnesNot) {
  Screen s;
  // Top is created first but has the higher order, so it must be drawn last. Creation order alone
  // would give the opposite result.
  GameObject* top = s.canvas("Top", 5);
  GameObject* base = s.canvas("Base", 0);
  s.rect("Dialog", top, {100, 100}, {400, 300})->addComponent<Image>();
  GameObject* back = s.rect("Back", base, {0, 0}, {1920, 1080});
  back->addComponent<Image>();
  s.rect("Title", back, {10, 900}, {500, 100})->addComponent<Text>()->text = "Hello";
  s.rect("Gone", base, {0, 0}, {10, 10})->addComponent<Image>();
  // From here on the test tries the ways of not being drawn: an inactive object, a disabled image,
  // a text with no words, a disabled canvas and a rectangle outside any canvas.
  s.world.find("Base/Gone")->setActive(false);
  s.rect("Off", base, {0, 0}, {10, 10})->addComponent<Image>()->setEnabled(false);
  s.rect("Empty", base, {0, 0}, {10, 10})->addComponent<Text>();
  GameObject* hidden = s.canvas("Hidden", 9);
  s.rect("Panel", hidden, {0, 0}, {10, 10})->addComponent<Image>();
  hidden->getComponent<Canvas>()->setEnabled(false);
  s.rect("Loose", nullptr, {0, 0}, {10, 10})->addComponent<Image>();  // under no canvas

  const auto items = s.items();
  // Back comes before its child Title, so the child is painted over its parent. The higher canvas
  // follows once the lower one is complete.
  EXPECT_EQ(paths(items), (std::vector<std::string>{"Base/Back", "Base/Back/Title", "Top/Dialog"}));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].kind, UiItemKind::Text);
  EXPECT_EQ(items[1].text, "Hello");
  EXPECT_EQ(items[1].rect.min, Vec2(10, 900));  // below a rect, measured from its pivot (0, 0)
  EXPECT_EQ(items[2].rect.size, Vec2(400, 300));
}

// Wherever a touch would land, the topmost drawn graphic that catches touches is the
// one the UI system's ray cast names.
TEST(UiDraw, TheTopmostDrawnTouchTargetIsWhatTheUiSystemHits) {
  Screen s;
  GameObject* hud = s.canvas("Hud", 1);
  GameObject* menu = s.canvas("Menu", 0);
  s.rect("Pause", hud, {1800, 950}, {100, 100})->addComponent<Button>();
  GameObject* panel = s.rect("Panel", menu, {0, 0}, {1920, 1080});
  panel->addComponent<Image>();
  s.rect("OK", panel, {860, 100}, {200, 100})->addComponent<Button>();
  // The label covers the button exactly and is drawn after it. Text does not count as catching a
  // touch here, so the button below must still be found.
  s.rect("Label", panel, {860, 100}, {200, 100})->addComponent<Text>()->text = "ok";
  GameObject* shade = s.rect("Shade", hud, {0, 0}, {500, 500});
  // The shade lies on the upper canvas over the menu's corner. With its ray cast target off, a
  // touch there has to pass through to the panel.
  shade->addComponent<Image>()->raycastTarget = false;

  const auto items = s.items();
  UiSystem& ui = s.world.system<UiSystem>();
  // In order, the points fall on Pause, on OK under its label, on the panel beneath the shade, on
  // the bare panel, and outside everything, where both answers must be null.
  for (const Vec2 p : {Vec2(1850, 1000), Vec2(900, 150), Vec2(300, 300), Vec2(1000, 700), Vec2(5000, 5)}) {
    const GameObject* drawn = nullptr;
    // Later items are painted over earlier ones, so the search runs backwards and stops at the
    // first item that catches the point.
    for (auto it = items.rbegin(); it != items.rend() && !drawn; ++it) {
      // A button catches in any case, while an image does so if its ray cast target is on. Other
      // kinds are passed over.
      const bool catches = it->kind == UiItemKind::Button ||
                           (it->kind == UiItemKind::Image && it->object->getComponent<Image>()->raycastTarget);
      if (catches && it->rect.contains(p)) drawn = it->object;
    }
    EXPECT_EQ(drawn, ui.raycast(p)) << p.x << ", " << p.y;
  }
}

TEST(UiDraw, WidgetsShowTheirStateAndGroupsTheirAlpha) {
  Screen s;
  GameObject* c = s.canvas("Canvas", 0);
  // Faded has a rectangle and a group but no graphic, so it adds no item of its own. The first
  // item is therefore its child Bar.
  GameObject* faded = s.rect("Faded", c, {0, 0}, {1920, 1080});
  auto* group = faded->addComponent<CanvasGroup>();
  group->alpha = 0.5f;
  group->interactable = false;
  auto* bar = s.rect("Bar", faded, {0, 0}, {300, 40})->addComponent<Image>();
  // The group's alpha is multiplied into the image's: 0.8 x 0.5 = 0.4, with the red left as it is.
  bar->color = Color{1, 0, 0, 0.8f};
  bar->fillAmount = 0.25f;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "GameTitle";
  sprite->nativeSize = Vec2(512, 256);
  s.rect("Logo", c, {0, 0}, {512, 256})->addComponent<Image>()->sprite = sprite;
  s.rect("Next", c, {0, 0}, {200, 80})->addComponent<Button>();
  GameObject* labelled = s.rect("Labelled", c, {0, 0}, {200, 80});
  labelled->addComponent<Button>();
  s.rect("Caption", labelled, {0, 0}, {200, 80})->addComponent<Text>()->text = "Go";
  s.rect("Music", c, {0, 0}, {300, 80})->addComponent<Toggle>()->isOn = true;
  auto* volume = s.rect("Volume", c, {0, 0}, {300, 40})->addComponent<Slider>();
  volume->setRange(0.0f, 10.0f);
  // On a range of 0 to 10 the value 7.5 is drawn as the fraction 0.75, not as the value itself.
  volume->setValue(7.5f);
  GameObject* pictured = s.rect("Pictured", c, {0, 0}, {100, 100});
  pictured->addComponent<Image>();
  // An image and a button on the same object give one item, not two. That is why eleven items are
  // expected in all.
  pictured->addComponent<Button>();
  GameObject* titled = s.rect("Dialog", c, {0, 0}, {600, 400});
  titled->addComponent<Image>()->sprite = sprite;
  s.rect("Title", titled, {0, 0}, {600, 80})->addComponent<Text>()->text = "Well done";
  s.rect("Sparkle", c, {0, 0}, {32, 32})->addComponent<Image>()->sprite = sprite;

  const auto items = s.items();
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0].kind, UiItemKind::Image);
  EXPECT_EQ(items[0].color, glm::vec4(1, 0, 0, 0.4f));
  EXPECT_FLOAT_EQ(items[0].fill, 0.25f);
  EXPECT_EQ(items[0].text, "");
  EXPECT_EQ(items[1].text, "GameTitle");  // a picture without pixels shows its name
  EXPECT_EQ(items[2].kind, UiItemKind::Button);
  // The button has no text child, so it shows the name of its object.
  EXPECT_EQ(items[2].text, "Next");
  EXPECT_TRUE(items[2].interactable);
  EXPECT_EQ(items[3].text, "");  // its own label says what it does
  EXPECT_EQ(items[4].text, "Go");
  EXPECT_EQ(items[5].kind, UiItemKind::Toggle);
  EXPECT_TRUE(items[5].on);
  EXPECT_EQ(items[6].kind, UiItemKind::Slider);
  EXPECT_FLOAT_EQ(items[6].fill, 0.75f);
  EXPECT_EQ(items[7].kind, UiItemKind::Image);  // an image is a button's graphic
  EXPECT_EQ(items[8].text, "");  // its title is on it: the picture's name would read twice
  EXPECT_EQ(items[9].text, "Well done");
  EXPECT_EQ(items[10].text, "");  // too small for its name to be read
}

TEST(UiDraw, APlaceholderSpriteGivesItsOutlineColourAndCaption) {
  Screen s;
  GameObject* c = s.canvas("Canvas", 0);
  auto star = std::make_shared<Sprite>();
  star->name = "Star";
  star->nativeSize = Vec2(96, 96);
  star->shape = SpriteShape::Star;
  auto title = std::make_shared<Sprite>();
  title->name = "GameTitle";
  title->nativeSize = Vec2(512, 256);
  title->color = Color{0.5f, 0.25f, 0.0f, 1.0f};
  // The caption takes the place of the sprite's name, which would be shown if no caption were set.
  title->caption = "HORSE RIDING";
  auto backdrop = std::make_shared<Sprite>();
  backdrop->name = "MenuBackground";
  backdrop->nativeSize = Vec2(1920, 1080);
  backdrop->caption = "";
  auto* gold = s.rect("Star", c, {0, 0}, {96, 96})->addComponent<Image>();
  gold->sprite = star;
  // The star's sprite sets no colour, so the image's gold must come through unchanged.
  gold->color = Color{1.0f, 0.8f, 0.2f, 1.0f};
  auto* tinted = s.rect("Title", c, {0, 0}, {512, 256})->addComponent<Image>();
  tinted->sprite = title;
  // The product is taken channel by channel: 0.5 x 1, 0.25 x 1 and 0 x 1, with alpha 1 x 0.5. The
  // sprite gives the hue and the image fades it.
  tinted->color = Color{1.0f, 1.0f, 1.0f, 0.5f};
  s.rect("Back", c, {0, 0}, {1920, 1080})->addComponent<Image>()->sprite = backdrop;

  const auto items = s.items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].shape, SpriteShape::Star);
  EXPECT_EQ(items[0].text, "");  // an outline says what it is
  EXPECT_EQ(items[0].color, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));
  // This sprite sets no shape, so it falls back to a plain box.
  EXPECT_EQ(items[1].shape, SpriteShape::Box);
  EXPECT_EQ(items[1].text, "HORSE RIDING");
  EXPECT_EQ(items[1].color, glm::vec4(0.5f, 0.25f, 0.0f, 0.5f));  // the sprite's colour times the image's
  EXPECT_EQ(items[2].text, "");  // an empty caption: no words at all
}

}  // namespace

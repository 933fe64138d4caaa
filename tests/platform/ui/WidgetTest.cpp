/*
 * Checks the UI widgets one at a time in a small world: which calls change a value, which of those
 * changes are announced, and how out-of-range input is handled. Most tests set a value through
 * code or a click, then compare the field with what a listener or the Recorder has collected. The
 * later ones step the world to play tweens, work out rect positions by hand and look the widgets
 * up in the registry. A Recorder is taken off the UI system before it leaves scope.
 */
#include "UiFixture.h"

#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace platform;
using uitest::Counter;
using uitest::Ui;

namespace {

TEST(Toggle, SetFromCodeFiresOnlyOnChange) {
  Ui u;
  auto* t = u.rect("Sound", nullptr, {0, 0}, {10, 10})->addComponent<Toggle>();
  uitest::Recorder rec;
  u.ui().addObserver(&rec);
  std::vector<bool> seen;
  t->onValueChanged.addListener([&] { seen.push_back(t->isOn); });

  t->setIsOn(true);
  t->setIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  // The silent setter changes the state but reaches neither the listener nor the observer. The
  // next setIsOn(false) therefore finds nothing to change, and `seen` stays at one entry.
  t->setIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn);
  t->setIsOn(false);
  EXPECT_EQ(seen.size(), 1u);
  t->setIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"toggle on", "toggle on"}));
  u.ui().removeObserver(&rec);
}

// The handler sets the value the toggle has just taken. The inner call has to see the new state
// already stored, or it would fire the event again from inside itself.
TEST(Toggle, HandlerSettingItAgainDoesNotRecurse) {
  Ui u;
  auto* t = u.rect("T", nullptr, {0, 0}, {10, 10})->addComponent<Toggle>();
  int calls = 0;
  t->onValueChanged.addListener([&] {
    ++calls;
    t->setIsOn(true);
  });
  t->setIsOn(true);
  EXPECT_EQ(calls, 1);
}

// `set` is the raw input and `expected` the value the slider must hold afterwards.
struct SliderCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

class SliderClamp : public testing::TestWithParam<SliderCase> {};

TEST_P(SliderClamp, ValueClampedAndRounded) {
  const SliderCase& c = GetParam();
  Ui u;
  auto* s = u.rect("S", nullptr, {0, 0}, {200, 20})->addComponent<Slider>();
  // The limits are written straight to the fields, not through setRange, so setValue alone does
  // the clamping and rounding here.
  s->minValue = c.min;
  s->maxValue = c.max;
  s->wholeNumbers = c.whole;
  s->setValue(c.set);
  EXPECT_FLOAT_EQ(s->value, c.expected);
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Rounding 0.6 would give 1,
// which lies outside 0.5 to 0.7, so the value stays as it is. A reversed range and a NaN both end
// at minValue.
INSTANTIATE_TEST_SUITE_P(
    Ui, SliderClamp,
    testing::Values(SliderCase{0, 1, false, 0.25f, 0.25f}, SliderCase{0, 1, false, 3, 1},
                    SliderCase{0, 1, false, -2, 0}, SliderCase{0, 10, true, 2.5f, 2},
                    SliderCase{0, 10, true, 3.5f, 4}, SliderCase{0, 10, true, 12, 10},
                    SliderCase{0.5f, 0.7f, true, 0.6f, 0.6f},  // no whole number inside
                    SliderCase{1, 0, false, 5, 1},             // reversed range
                    SliderCase{0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(Slider, FiresOnlyWhenTheClampedValueChanges) {
  Ui u;
  auto* s = u.rect("S", nullptr, {0, 0}, {200, 20})->addComponent<Slider>();
  Counter changes;
  changes.attach(s->onValueChanged);
  s->setValue(1.0f);
  s->setValue(5.0f);  // clamps to 1 again
  EXPECT_EQ(changes.calls, 1);
  // Moves the value to 0.5 without an event, so that setRange has something to pull in. That
  // correction from 0.5 to 0.25 does fire and makes the second call.
  s->setValueWithoutNotify(0.5f);
  EXPECT_EQ(changes.calls, 1);
  s->setRange(0.0f, 0.25f);  // pulls the value inside
  EXPECT_FLOAT_EQ(s->value, 0.25f);
  EXPECT_EQ(changes.calls, 2);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST(Slider, ContentValueOutsideRangeIsBroughtInsideQuietly) {
  Ui u;
  GameObject* o = u.rect("S", nullptr, {0, 0}, {200, 20});
  // The object is switched off while the fields are filled in, as content loading would leave
  // them. Switching it on brings 42 down to 10, and the listener attached beforehand must hear
  // nothing.
  o->setActive(false);
  auto* s = o->addComponent<Slider>();
  s->minValue = 0.0f;
  s->maxValue = 10.0f;
  s->value = 42.0f;
  Counter changes;
  changes.attach(s->onValueChanged);
  o->setActive(true);
  EXPECT_FLOAT_EQ(s->value, 10.0f);
  EXPECT_EQ(changes.calls, 0);
}

TEST(Slider, ClickSetsValueFromHorizontalPosition) {
  Ui u;
  auto* s = u.rect("Volume", nullptr, {100, 100}, {200, 20})->addComponent<Slider>();
  s->maxValue = 10.0f;
  s->wholeNumbers = true;
  // The rect starts at x = 100 and is 200 wide, so x = 150 lies a quarter of the way along: 0.25
  // of 10 is 2.5 before rounding.
  EXPECT_TRUE(u.ui().clickAt({150, 110}).clicked());
  EXPECT_FLOAT_EQ(s->value, 2.0f);  // 2.5 rounds to even
  EXPECT_TRUE(u.ui().click(*s).clicked());
  EXPECT_FLOAT_EQ(s->value, 5.0f);  // the centre
}

TEST(Text, SetTextNotifiesOnChangeOnly) {
  Ui u;
  auto* t = u.rect("Title", nullptr, {0, 0}, {10, 10})->addComponent<Text>();
  uitest::Recorder rec;
  u.ui().addObserver(&rec);
  t->setText("Go");
  t->setText("Go");
  // Clearing the text counts as a change too and is reported with nothing after the "=".
  t->setText("");
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"text Canvas/Title=Go", "text Canvas/Title="}));
  u.ui().removeObserver(&rec);
}

TEST(Image, SpriteAndFillReachObserverFillClamped) {
  Ui u;
  Image* img = u.panel("Bar");
  uitest::Recorder rec;
  u.ui().addObserver(&rec);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "bar";
  img->setSprite(sprite);
  img->setSprite(sprite);
  img->setFillAmount(2.0f);  // already 1
  img->setFillAmount(-1.0f);
  // NaN ends as 0, which the bar already holds after -1 was clamped, so only one fill line is
  // recorded in all.
  img->setFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(img->fillAmount, 0.0f);
  img->setSprite(nullptr);
  EXPECT_EQ(rec.lines,
            (std::vector<std::string>{"sprite Canvas/Bar=bar", "fill Canvas/Bar", "sprite Canvas/Bar="}));
  u.ui().removeObserver(&rec);
}

TEST(Image, SetNativeSizeSizesTheRect) {
  Ui u;
  GameObject* o = u.rect("Title", nullptr, {10, 10}, {5, 5});
  auto* img = o->addComponent<Image>();
  img->setNativeSize();  // no sprite: skipped
  EXPECT_EQ(o->getComponent<UiRect>()->size, Vec2(5, 5));
  EXPECT_TRUE(log::contains("Image 'Canvas/Title' has no sprite; native size skipped"));

  auto sprite = std::make_shared<Sprite>();
  sprite->nativeSize = Vec2(512, 128);
  img->setSprite(sprite);
  img->setNativeSize();
  EXPECT_EQ(o->getComponent<UiRect>()->size, Vec2(512, 128));

  // Made through the world directly because rect() would add the UiRect that this case has to
  // lack.
  auto* bare = u.world.createObject("Bare", u.canvasObject)->addComponent<Image>();
  bare->setSprite(sprite);
  bare->setNativeSize();  // no UiRect: skipped, no crash
  EXPECT_TRUE(log::contains("Image 'Canvas/Bare' has no UiRect; native size skipped"));
}

TEST(UiTweens, AlphaTweenReachesEndAndDiesWithItsImage) {
  Ui u;
  Image* fader = u.panel("Fader");
  fader->color = Color{0.2f, 0.3f, 0.4f, 0.0f};
  // Linear easing makes half the time equal half the alpha, which the check at 0.5 s relies on.
  tweenAlpha(*fader, 1.0f, 1.0f).setEase(Ease::Linear);
  u.world.run(0.5);
  EXPECT_NEAR(fader->color.a, 0.5f, 0.02f);
  u.world.run(0.6);
  EXPECT_FLOAT_EQ(fader->color.a, 1.0f);
  EXPECT_FLOAT_EQ(fader->color.r, 0.2f);  // only the alpha moves

  // The handle is kept so that the tween can still be asked about its state once the image has
  // been destroyed.
  Tween back = tweenAlpha(*fader, 0.0f, 1.0f);
  u.world.run(0.2);
  u.world.destroy(&fader->gameObject());
  u.world.run(1.0);  // the tween goes with its target
  EXPECT_FALSE(back.isActive());
}

TEST(UiTweens, FillTextAndGroupTweens) {
  Ui u;
  Image* bar = u.panel("Bar");
  // Written to the field directly and before the recorder is attached, so the recorded fill lines
  // come from the tween alone. The recorder has no callback for colour or group alpha, which
  // leaves a fill line as the last entry.
  bar->fillAmount = 0.0f;
  auto* label = bar->gameObject().addComponent<Text>();
  auto* group = u.canvasObject->addComponent<CanvasGroup>();
  uitest::Recorder rec;
  u.ui().addObserver(&rec);
  tweenFill(*bar, 0.5f, 1.0f);
  tweenAlpha(*label, 0.0f, 1.0f);
  tweenAlpha(*group, 0.25f, 1.0f);
  u.world.run(1.1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(label->color.a, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FALSE(rec.lines.empty());
  EXPECT_EQ(rec.lines.back(), "fill Canvas/Bar");
  u.ui().removeObserver(&rec);
}

// The panel's pivot point is at (100, 200), so the child lands at (100 + 10, 200 - 20) = (110,
// 180). Measured from the panel's corner at (-100, 50) it would be (-90, 30) instead.
TEST(UiRect, ChildrenOffsetFromParentPivotCanvasCoversScreen) {
  Ui u;
  GameObject* panel = u.rect("Panel", nullptr, {100, 200}, {400, 300});
  panel->getComponent<UiRect>()->pivot = Vec2(0.5f);
  GameObject* child = u.rect("Child", panel, {10, -20}, {50, 40});
  auto* rect = child->getComponent<UiRect>();
  EXPECT_EQ(rect->screenPosition(), Vec2(110, 180));
  EXPECT_EQ(rect->screenRect().min, Vec2(110, 180));  // pivot (0, 0)

  // The reverse calculation: screen (0, 0) less the parent's pivot point (100, 200) gives the
  // anchored position.
  rect->setScreenPosition({0, 0});
  EXPECT_EQ(rect->anchoredPosition, Vec2(-100, -200));
  EXPECT_EQ(rect->screenRect().min, Vec2(0, 0));

  // A negative width becomes 0, and a rect with no width counts as empty.
  rect->setSize({-5, 8});
  EXPECT_EQ(rect->size, Vec2(0, 8));
  EXPECT_TRUE(rect->screenRect().empty());

  // The canvas object carries no UiRect, so rectOf answers with the screen size and follows it
  // when it changes. A size with a zero side is refused and the old one kept.
  EXPECT_EQ(UiRect::rectOf(*u.canvasObject).size, Vec2(1920, 1080));
  ASSERT_TRUE(u.world.system<ScreenSystem>().setSize(1280, 720));
  EXPECT_EQ(UiRect::rectOf(*u.canvasObject).size, Vec2(1280, 720));
  EXPECT_FALSE(u.world.system<ScreenSystem>().setSize(0, 720));
  EXPECT_EQ(u.world.system<ScreenSystem>().width(), 1280);
}

TEST(RegisterUi, WidgetsKnownByNameWithTheirFieldsAndRules) {
  Registry registry;
  register_ui(registry);
  const ComponentType* slider = registry.find("Slider");
  ASSERT_NE(slider, nullptr);
  for (const char* f : {"interactable", "minValue", "maxValue", "value", "wholeNumbers",
                        "onValueChanged"})
    EXPECT_NE(slider->field(f), nullptr) << f;
  EXPECT_NE(registry.find("Button")->field("onClick"), nullptr);
  EXPECT_NE(registry.find("Toggle")->op("setIsOn"), nullptr);
  for (const char* t : {"UiRect", "Canvas", "CanvasGroup", "Text", "Image"})
    EXPECT_NE(registry.find(t), nullptr) << t;

  // A bare Slider outside any world is enough for the rules, as they only read its fields. Each
  // rule may append findings; a minimum of 5 above a maximum of 1 must give exactly one, placed on
  // maxValue.
  Slider s;
  s.minValue = 5.0f;
  s.maxValue = 1.0f;
  std::vector<RuleFinding> findings;
  for (const auto& rule : slider->rules) rule(s, findings);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].path, "maxValue");
}

}  // namespace

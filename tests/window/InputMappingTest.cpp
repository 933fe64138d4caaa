// Keys, pointer and letterbox mapping: SDL events built by hand, no display needed.

#include "window/InputBridge.h"
#include "window/Letterbox.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiObserver.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Vec2;
using window::fitLetterbox;
using window::InputBridge;
using window::Letterbox;

namespace {

// The event starts zeroed and only the fields given here are set. Keys are identified by scancode,
// the physical position, not by the letter printed on them.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// SDL gives touch coordinates as fractions of the window, so 0.5 in a window 1000 pixels wide
// means pixel 500.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// The smaller of the two scales wins and the rest is split evenly. A 1000x1000 window allows
// 1000/1920 across, which makes the height 562.5 and each bar (1000 - 562.5) / 2 = 218.75. At
// 2000x500 the height limits instead: 500/1080 gives a width of 888.89 and side bars of 555.56. An
// empty window gives an empty box.
TEST(Letterbox, FitsTheLogicalScreenWithBarsOnTheSidesItDoesNotFill) {
  struct Case {
    const char* what;
    Vec2 window;
    Vec2 origin;
    Vec2 size;
  };
  const Case cases[] = {
      {"same aspect", {1280, 720}, {0, 0}, {1280, 720}},
      {"square: bars above and below", {1000, 1000}, {0, 218.75f}, {1000, 562.5f}},
      {"wide: bars left and right", {2000, 500}, {555.5556f, 0}, {888.8889f, 500}},
      {"empty window", {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Letterbox box = fitLetterbox(c.window, Vec2(1920, 1080));
    expectNear(box.origin, c.origin, c.what);
    expectNear(box.size, c.size, c.what);
  }
}

// Window y grows downwards and logical y upwards, so the mapping flips as well as scales, here by
// 1920/1000 = 1.92. Window y 781.25, the lower edge of the box, becomes 0. Points in the bars are
// not clamped: y 100 lies 118.75 pixels above the box and maps to 1080 + 228 = 1308, which is why
// the way back works for them too.
TEST(Letterbox, WindowPointsMapToLogicalPixelsFromTheBottomLeftAndBack) {
  const Letterbox box = fitLetterbox(Vec2(1000, 1000), Vec2(1920, 1080));
  struct Case {
    const char* what;
    Vec2 window;
    Vec2 logical;
  };
  const Case cases[] = {
      {"top-left corner", {0, 218.75f}, {0, 1080}},
      {"bottom-left corner", {0, 781.25f}, {0, 0}},
      {"centre", {500, 500}, {960, 540}},
      {"top-right corner", {1000, 218.75f}, {1920, 1080}},
      {"in the bar above", {500, 100}, {960, 1080 + 118.75f * 1.92f}},
  };
  for (const Case& c : cases) {
    expectNear(box.toLogical(c.window), c.logical, c.what);
    expectNear(box.toWindow(c.logical), c.window, c.what);
  }
  EXPECT_TRUE(box.containsWindowPoint(Vec2(500, 500)));
  EXPECT_FALSE(box.containsWindowPoint(Vec2(500, 100)));
}

TEST(KeyMap, NamesFollowTheKeyPositionAndAreAllKnownToTheRuntime) {
  struct Case {
    SDL_Scancode code;
    const char* name;
  };
  // Several codes may share a name, as Escape and the Android back key do. An empty name marks a
  // key that is not mapped.
  const Case cases[] = {
      {SDL_SCANCODE_W, "W"},          {SDL_SCANCODE_A, "A"},          {SDL_SCANCODE_S, "S"},
      {SDL_SCANCODE_D, "D"},          {SDL_SCANCODE_C, "C"},          {SDL_SCANCODE_Z, "Z"},
      {SDL_SCANCODE_1, "1"},          {SDL_SCANCODE_0, "0"},          {SDL_SCANCODE_F12, "F12"},
      {SDL_SCANCODE_SPACE, "Space"},  {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_AC_BACK, "Escape"},
      {SDL_SCANCODE_UP, "UpArrow"},   {SDL_SCANCODE_LEFT, "LeftArrow"}, {SDL_SCANCODE_LSHIFT, "LeftShift"},
      {SDL_SCANCODE_RCTRL, "RightControl"}, {SDL_SCANCODE_KP_ENTER, "Return"}, {SDL_SCANCODE_CAPSLOCK, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(window::keyName(c.code), c.name) << SDL_GetScancodeName(c.code);
  // Walks the whole scancode range, so a mapping added later under a name the input system does
  // not know fails here without a new case.
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const auto name = window::keyName(code);
    if (!name.empty()) {
      EXPECT_TRUE(platform::InputSystem::isKnownKey(name)) << name;
    }
  }
}

class Bridge : public testing::Test {
 protected:
  platform::World world;
  InputBridge bridge;
  // Taken from the world, so it has to be declared after it.
  platform::InputSystem& input = world.system<platform::InputSystem>();

  void SetUp() override {
    // A 1000x1000 window: the screen sits between bars above and below.
    bridge.setLetterbox(fitLetterbox(Vec2(1000, 1000), Vec2(1920, 1080)));
    // Finger events need the window size as well, to turn their fractions into pixels before the
    // letterbox applies.
    bridge.setWindowSize(Vec2(1000, 1000));
  }
  // Returns whether the bridge used the event. The two flags stand for a developer panel that
  // claims the keyboard or the pointer.
  bool send(const SDL_Event& e, bool keysTaken = false, bool pointerTaken = false) {
    return bridge.handle(e, input.driver(), keysTaken, pointerTaken);
  }
};

// Events only reach the driver; the input state changes at the next step. After the first step W
// counts as pressed, after the second it is merely held. A repeat event and an unmapped key are
// both refused.
TEST_F(Bridge, KeysAreHeldFromDownToUpAndRepeatsAreIgnored) {
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDL_SCANCODE_W)));
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDL_SCANCODE_W, 1)));
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)));
  world.step();
  EXPECT_TRUE(input.keyPressed("W"));
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
  world.step();
  EXPECT_TRUE(input.keyHeld("W"));
  EXPECT_FALSE(input.keyPressed("W"));
  EXPECT_TRUE(send(key(SDL_KEYUP, SDL_SCANCODE_W)));
  world.step();
  EXPECT_TRUE(input.keyReleased("W"));
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK)));
}

// A press is refused while the panel has the keys, but a release still goes through. Otherwise
// Space, pressed before the panel took over, would stay down for the game.
TEST_F(Bridge, APanelFieldTakesKeyPressesButNeverKeepsAKeyDown) {
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)));
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDL_SCANCODE_A), true));
  EXPECT_TRUE(send(key(SDL_KEYUP, SDL_SCANCODE_SPACE), true));
  world.step();
  world.step();
  EXPECT_FALSE(input.keyHeld("Space"));
  EXPECT_FALSE(input.keyHeld("A"));
}

TEST_F(Bridge, LosingFocusLetsGoOfKeysAndPointer) {
  send(key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  send(mouse(SDL_MOUSEBUTTONDOWN, 500, 500));
  world.step();
  ASSERT_TRUE(input.keyHeld("LeftShift"));
  ASSERT_TRUE(input.pointerHeld());
  // No up events are sent in this test, so this call alone has to end both the key and the pointer
  // press.
  bridge.releaseAll(input.driver());
  world.step();
  EXPECT_FALSE(input.keyHeld("LeftShift"));
  EXPECT_FALSE(input.pointerHeld());
}

TEST_F(Bridge, ThePrimaryButtonIsThePointerInLogicalPixels) {
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_RIGHT)));
  // 250 * 1.92 = 480 across, and (781.25 - 500) * 1.92 = 540 up from the bottom edge.
  EXPECT_TRUE(send(mouse(SDL_MOUSEBUTTONDOWN, 250, 500)));
  world.step();
  EXPECT_TRUE(input.pointerPressed());
  expectNear(input.pointerPosition(), Vec2(480, 540), "press");
  // Pixel row 781 is a quarter pixel above the lower edge of the box, hence 0.25 * 1.92 = 0.48.
  EXPECT_TRUE(send(mouse(SDL_MOUSEMOTION, 750, 781)));
  world.step();
  expectNear(input.pointerPosition(), Vec2(1440, 0.48f), "drag");
  EXPECT_TRUE(send(mouse(SDL_MOUSEBUTTONUP, 750, 781)));
  world.step();
  EXPECT_TRUE(input.pointerReleased());
  // SDL's mouse copy of a touch would press a second time.
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  // A press over the developer panel stays with the panel.
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONDOWN, 500, 500), false, true));
  // The press before it was refused, so its release must be refused too; the game would otherwise
  // see a release without a press.
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONUP, 500, 500)));
}

// The first finger down owns the pointer until it lifts. Events of finger 8 are refused meanwhile,
// including its own release, and the position stays where finger 7 put it.
TEST_F(Bridge, OneFingerIsThePointerAndASecondIsIgnored) {
  EXPECT_TRUE(send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)));
  EXPECT_FALSE(send(finger(SDL_FINGERDOWN, 8, 0.1f, 0.5f)));
  EXPECT_FALSE(send(finger(SDL_FINGERMOTION, 8, 0.2f, 0.5f)));
  world.step();
  expectNear(input.pointerPosition(), Vec2(960, 540), "finger down");
  EXPECT_FALSE(send(finger(SDL_FINGERUP, 8, 0.2f, 0.5f)));
  EXPECT_TRUE(send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f)));
  world.step();
  EXPECT_TRUE(input.pointerReleased());
}

// Records the path of each clicked control, so a test can count the clicks.
struct Clicks : platform::UiObserver {
  std::vector<std::string> paths;
  void clicked(const platform::Selectable& s) override { paths.push_back(s.gameObject().path()); }
};

TEST_F(Bridge, AClickIsResolvedByTheUiSystemAtTheLogicalPoint) {
  platform::GameObject* canvas = world.createObject("Canvas");
  canvas->addComponent<platform::Canvas>();
  platform::GameObject* ok = world.createObject("OK", canvas);
  auto* rect = ok->addComponent<platform::UiRect>();
  rect->size = Vec2(200, 100);
  rect->anchoredPosition = Vec2(960, 540);
  ok->addComponent<platform::Image>();
  ok->addComponent<platform::Button>();
  Clicks clicks;
  world.system<platform::UiSystem>().addObserver(&clicks);
  // The button spans logical x 860..1060, y 490..590: window x 448..552, y 474..526.
  const struct {
    const char* what;
    int x, y;
    bool clicks;
  } cases[] = {{"centre", 500, 500, true}, {"just inside", 449, 525, true}, {"left of it", 440, 500, false},
               {"in the bar", 500, 100, false}};
  // Pixel (449, 525) maps to logical (862.08, 492), about two units inside the button's corner,
  // while x 440 maps to 844.8 and misses its left edge at 860.
  for (const auto& c : cases) {
    clicks.paths.clear();
    send(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    // Press and release get a frame each, so the UI sees them as two separate states.
    world.step();
    send(mouse(SDL_MOUSEBUTTONUP, c.x, c.y));
    world.step();
    EXPECT_EQ(clicks.paths.size(), c.clicks ? 1u : 0u) << c.what;
  }
  // The observer is local to this test and the world outlives it, so it must be removed before it
  // goes out of scope.
  world.system<platform::UiSystem>().removeObserver(&clicks);
}

}  // namespace

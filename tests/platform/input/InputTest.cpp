/*
 * Feeds scripted keys, axes and pointer moves into the input system through its driver, then
 * checks what components read or hear. Queued input takes effect only when the world steps, so
 * tests queue first, step next and look last. Key state is sampled inside an update, as game code
 * would see it. Pointer events go to the object chosen by a picker function at the press, unless a
 * UI button under the pointer takes the press first.
 */
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Records, from onUpdate, what the game would read of one key each frame.
class KeyProbe : public Behaviour {
 public:
  std::string key = "Space";
  std::vector<std::string> frames;  // "HPR" letters: held, pressed, released
  void onUpdate() override {
    auto& in = world().system<InputSystem>();
    std::string s;
    if (in.keyHeld(key)) s += 'H';
    if (in.keyPressed(key)) s += 'P';
    if (in.keyReleased(key)) s += 'R';
    // A quiet frame still adds an entry, so the index in the list is the frame number.
    frames.push_back(s.empty() ? "-" : s);
  }
};

// The world comes first because both other members are initialised from it.
struct Keys {
  World world;
  InputSystem& in = world.system<InputSystem>();
  KeyProbe* probe = world.createObject("probe")->addComponent<KeyProbe>();
};

TEST(InputKeys, PressIsDownForExactlyOneFrameSeenByUpdate) {
  Keys k;
  k.world.step();
  k.in.driver().press("Space");
  k.world.runFrames(3);
  // The first entry is the step made before the press. The press then gives one held frame and
  // releases itself on the next, with no call to release.
  EXPECT_EQ(k.probe->frames, (std::vector<std::string>{"-", "HP", "R", "-"}));
}

TEST(InputKeys, HoldUntilRelease) {
  Keys k;
  k.in.driver().hold("Space");
  k.world.runFrames(3);
  k.in.driver().release("Space");
  k.world.runFrames(2);
  // P shows only on the first held frame, and the release frame no longer counts as held.
  EXPECT_EQ(k.probe->frames, (std::vector<std::string>{"HP", "H", "H", "R", "-"}));
}

TEST(InputKeys, EveryPressIsHeldAtLeastOneFrame) {
  Keys k;
  // Queued together: the release and the second press wait for later phases.
  k.in.driver().hold("Space");
  k.in.driver().release("Space");
  k.in.driver().press("Space");
  k.in.driver().press("Space");
  k.world.runFrames(5);
  // Frame 1 takes the hold. Frame 2 takes the release and then the first press, so it reads as
  // held, pressed and released at once. Frame 3 does the same with that press's own release and
  // the second press, and frame 4 has only the last release.
  EXPECT_EQ(k.probe->frames, (std::vector<std::string>{"HP", "HPR", "HPR", "R", "-"}));
  EXPECT_EQ(k.in.driver().pending(), 0u);
}

TEST(InputKeys, PressOnAHeldKeyDoesNothingAndWorksAtTimeScaleZero) {
  Keys k;
  k.world.setTimeScale(0.0f);
  k.in.driver().hold("Space");
  k.world.step();
  // The ignored press brings no release of its own either, or the key would not still read H two
  // frames later.
  k.in.driver().press("Space");
  k.world.runFrames(2);
  EXPECT_EQ(k.probe->frames, (std::vector<std::string>{"HP", "H", "H"}));
}

TEST(InputKeys, UnknownKeyNameLoggedOnce) {
  Keys k;
  log::clear();
  k.probe->key = "escape";
  k.in.driver().press("escape");
  // The probe asks for the name three times a frame, nine times in all, and the log still gets one
  // line.
  k.world.runFrames(3);
  EXPECT_EQ(log::count("Input: unknown key name 'escape'"), 1u);
  EXPECT_EQ(k.probe->frames[0], "HP");  // still works
  // Known names are case-sensitive: this spelling is known, while the lower-case one above was
  // logged.
  EXPECT_TRUE(InputSystem::isKnownKey("Escape"));
  EXPECT_TRUE(InputSystem::isKnownKey("F12"));
  EXPECT_FALSE(InputSystem::isKnownKey("F13"));
}

struct AxisCase {
  const char* name;
  std::vector<const char*> held;
  // Zero means that the axis is not set at all, so the case shows what the keys give alone.
  float direct;
  const char* axis;
  float expected;
};

class Axes : public testing::TestWithParam<AxisCase> {};

TEST_P(Axes, FromKeysPlusDirectValue) {
  const AxisCase& c = GetParam();
  World world;
  auto& in = world.system<InputSystem>();
  for (const char* key : c.held) in.driver().hold(key);
  if (c.direct != 0.0f) in.driver().setAxis(c.axis, c.direct);
  world.step();
  // Keys and the direct value are added. A and D cancel to 0, while D with 0.5 makes 1.5 and is
  // held to 1 on Horizontal. The custom axis is not limited that way: 3 stays 3.
  EXPECT_FLOAT_EQ(in.axis(c.axis), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Axes,
    testing::Values(AxisCase{"Nothing", {}, 0.0f, "Horizontal", 0.0f},
                    AxisCase{"Right", {"D"}, 0.0f, "Horizontal", 1.0f},
                    AxisCase{"LeftArrow", {"LeftArrow"}, 0.0f, "Horizontal", -1.0f},
                    AxisCase{"Opposed", {"A", "D"}, 0.0f, "Horizontal", 0.0f},
                    AxisCase{"Direct", {}, 0.4f, "Horizontal", 0.4f},
                    AxisCase{"Clamped", {"D"}, 0.5f, "Horizontal", 1.0f},
                    AxisCase{"Forward", {"W"}, 0.0f, "Vertical", 1.0f},
                    AxisCase{"Back", {"DownArrow"}, 0.0f, "Vertical", -1.0f},
                    AxisCase{"Custom", {}, 3.0f, "Throttle", 3.0f}),
    [](const testing::TestParamInfo<AxisCase>& i) { return std::string(i.param.name); });

TEST(InputAxes, DirectValueStaysUntilSetAgainNaNIgnored) {
  World world;
  auto& in = world.system<InputSystem>();
  in.driver().setAxis("Vertical", -0.5f);
  // A direct value is not used up by a frame, unlike a press.
  world.runFrames(3);
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.5f);
  // NaN is dropped and the earlier value stays in force.
  in.driver().setAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
  world.step();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.5f);
  in.driver().setAxis("Vertical", 0.0f);
  world.step();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
}

// A spinning display model: writes the pointer events it hears, with "Mouse X".
class Spinner : public Behaviour, public PointerHandler {
 public:
  std::vector<std::string> events;
  bool destroyOnDrag = false;
  void onPointerDown() override { events.push_back("down"); }
  void onPointerDrag() override {
    // Reads the movement while the event is being delivered, so the axis must be up to date before
    // the handlers are called. The cast to int keeps the text short and easy to compare.
    events.push_back("drag " + std::to_string(static_cast<int>(mouseX())));
    // Destroys its own object from inside the event, to show that the input system lets go of a
    // target that disappears during a drag.
    if (destroyOnDrag) world().destroy(&gameObject());
  }
  void onPointerUp() override { events.push_back("up"); }
  void onPointerClick() override { events.push_back("click"); }

 private:
  float mouseX() { return world().system<InputSystem>().axis("Mouse X"); }
};

struct Pointer {
  World world;
  InputSystem& in = world.system<InputSystem>();
  GameObject* model = world.createObject("Horse");
  Spinner* spinner = model->addComponent<Spinner>();
  // Counts the picker calls, so that a test can show the scene was not even asked.
  int picks = 0;
  // The picker captures this, so the struct must stay where it is while its world can still step.
  Pointer() {
    // Stands in for the camera ray cast: the model fills the left half of the screen.
    in.setPicker([this](Vec2 p) -> GameObject* {
      ++picks;
      return p.x < 960.0f ? model : nullptr;
    });
  }
};

TEST(InputPointer, DragOnPickedObjectGivesDownDragsWithDeltasUp) {
  Pointer p;
  p.in.driver().pointerDown({100, 500});
  p.world.step();
  EXPECT_TRUE(p.in.pointerPressed());
  EXPECT_EQ(p.in.pointerTarget(), p.model);
  p.in.driver().pointerMove({130, 500});
  p.world.step();
  // Two moves queued before one step give a single drag with the sum: from 130 to 150 is 20.
  p.in.driver().pointerMove({140, 510});
  p.in.driver().pointerMove({150, 520});
  p.world.step();
  p.world.step();  // held still: still a drag, no movement
  // The release carries its own move from 150 to 200. It shows on the axis but sends no extra
  // drag, and the click follows because 200 is still over the model.
  p.in.driver().pointerUp({200, 520});
  p.world.step();
  EXPECT_TRUE(p.in.pointerReleased());
  EXPECT_FLOAT_EQ(p.in.axis("Mouse X"), 50.0f);  // the release frame's move
  EXPECT_EQ(p.spinner->events, (std::vector<std::string>{"down", "drag 30", "drag 20", "drag 0",
                                                         "up", "click"}));
  EXPECT_EQ(p.in.pointerTarget(), nullptr);
  p.world.step();
  EXPECT_FLOAT_EQ(p.in.axis("Mouse X"), 0.0f);
  EXPECT_EQ(p.spinner->events.size(), 6u);
}

TEST(InputPointer, ReleaseAwayFromTheObjectGivesUpWithoutClick) {
  Pointer p;
  p.in.driver().pointerDown({100, 500});
  p.world.step();
  // The object that took the press still gets the up, but 1500 is outside the model, so no click
  // follows.
  p.in.driver().pointerUp({1500, 500});
  p.world.step();
  EXPECT_EQ(p.spinner->events, (std::vector<std::string>{"down", "up"}));
}

TEST(InputPointer, PressOnNothingOrOnAnInactiveOrDisabledHandlerSendsNothing) {
  Pointer p;
  p.in.driver().pointerDown({1500, 500});
  p.world.step();
  p.in.driver().pointerMove({100, 500});  // dragging onto the model does not take it
  p.in.driver().pointerUp();
  p.world.runFrames(2);
  // The picker still returns the model here, so it is the disabled handler that keeps the events
  // away.
  p.spinner->setEnabled(false);
  p.in.driver().pointerDown({100, 500});
  p.world.step();
  p.in.driver().pointerUp();
  p.world.step();
  EXPECT_TRUE(p.spinner->events.empty());
}

TEST(InputPointer, TargetDestroyedMidDragIsDropped) {
  Pointer p;
  p.spinner->destroyOnDrag = true;
  p.in.driver().pointerDown({100, 500});
  p.world.step();
  p.in.driver().pointerMove({120, 500});
  p.world.step();  // drag, then destroyed at the end of the frame
  // The target reads as null after the destruction, so callers are not left with a dangling
  // pointer.
  EXPECT_EQ(p.in.pointerTarget(), nullptr);
  p.in.driver().pointerMove({140, 500});
  p.world.step();
  p.in.driver().pointerUp();
  p.world.step();  // nothing left to hear it
  EXPECT_TRUE(p.in.pointerReleased());
}

TEST(InputPointer, TouchFollowsThePointer) {
  Pointer p;
  std::vector<TouchPhase> phases;
  auto frame = [&] {
    p.world.step();
    // Frames without a touch add nothing, which is why five frames give four phases.
    if (const Touch* t = p.in.touch(0)) phases.push_back(t->phase);
    EXPECT_EQ(p.in.touch(1), nullptr);
    EXPECT_EQ(p.in.touch(-1), nullptr);
  };
  p.in.driver().pointerDown({100, 100});
  frame();
  p.in.driver().pointerMove({110, 100});
  frame();
  frame();
  p.in.driver().pointerUp();
  frame();
  frame();
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved,
                                             TouchPhase::Stationary, TouchPhase::Ended}));
  EXPECT_EQ(p.in.touchCount(), 0);
}

TEST(InputPointer, PressOnAUiButtonGoesToTheUiEvenAtTimeScaleZero) {
  Pointer p;
  p.world.setTimeScale(0.0f);
  GameObject* canvas = p.world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* pause = p.world.createObject("Pause", canvas);
  auto* rect = pause->addComponent<UiRect>();
  // The rect covers (100, 100) and (150, 100) but not (500, 500), which lies over the model and
  // serves as the release point off the button.
  rect->pivot = Vec2(0.0f);
  rect->size = Vec2(200, 200);
  pause->addComponent<Image>();
  auto* button = pause->addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });

  p.in.driver().pointerDown({100, 100});  // over both the button and the model
  p.world.step();
  p.in.driver().pointerMove({150, 100});
  p.world.step();
  EXPECT_EQ(clicks, 0);  // a click is the release
  p.in.driver().pointerUp();
  p.world.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(p.spinner->events.empty());
  // The UI is tried before the picker, so a press it takes costs no scene query.
  EXPECT_EQ(p.picks, 0);

  // Released off the button: no click.
  p.in.driver().pointerDown({100, 100});
  p.in.driver().pointerUp({500, 500});
  p.world.runFrames(2);
  EXPECT_EQ(clicks, 1);

  // With the UI routing off, the scene gets the press.
  p.in.setUiTakesPointer(false);
  // Same point as before, with the button still there, so only the routing switch can explain the
  // different receiver.
  p.in.driver().pointerDown({100, 100});
  p.world.step();
  EXPECT_EQ(p.spinner->events, (std::vector<std::string>{"down"}));
}

}  // namespace

#pragma once
// The input snapshot of the frame, taken in the input phase (before onUpdate), and
// the pointer events on scene objects.
//
// Keys are named by strings: "A".."Z", "0".."9", "F1".."F12", "Space", "Escape",
// "Return", "Tab", "Backspace", "Delete", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow",
// "RightArrow". The phone's back button is "Escape". A name outside this list still
// works, but is logged once as a likely typo.
//
// Axes: "Horizontal" (D/RightArrow minus A/LeftArrow) and "Vertical" (W/UpArrow minus
// S/DownArrow) add the value set directly and are clamped to [-1, 1]; "Mouse X" and
// "Mouse Y" are the pointer's movement this frame in pixels, times pointerAxisScale,
// plus any value set directly; other names give what was set (0 if nothing).
//
// There is one pointer: the mouse's primary button or a single finger. While it is
// down, or in the frame it goes up, it is also touch 0.
//
// A press goes to the UI first when it lands on a widget there (see UiSystem); the
// scene's objects then hear nothing of it. Otherwise the picker names the object hit.

#include "platform/content/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/input/InputDriver.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

HG_ENUM(TouchPhase, Began, Moved, Stationary, Ended)

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class InputSystem final : public System {
 public:
  // Built on first use: a world starts with nothing pressed and no picker.
  static constexpr bool kBuiltOnFirstUse = true;

  // The object under a screen point, or nullptr. Wired to a ray cast from the main
  // camera by whoever assembles the runtime.
  using Picker = std::function<GameObject*(Vec2 screenPoint)>;

  explicit InputSystem(World& world);
  int order() const override { return -100; }  // before other input-phase layers
  void input(World& world) override;

  InputDriver& driver() { return driver_; }

  bool keyHeld(std::string_view key) const;
  bool keyPressed(std::string_view key) const;   // went down this frame
  bool keyReleased(std::string_view key) const;  // went up this frame
  float axis(std::string_view name) const;

  Vec2 pointerPosition() const { return pointer_; }
  Vec2 pointerDelta() const { return delta_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressed() const { return pointerPressed_; }    // this frame
  bool pointerReleased() const { return pointerReleased_; }  // this frame
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touch(int index) const;  // nullptr when out of range

  void setPicker(Picker picker) { picker_ = std::move(picker); }
  void setUiTakesPointer(bool takes) { uiTakesPointer_ = takes; }
  void setPointerAxisScale(float scale) { pointerAxisScale_ = scale; }
  float pointerAxisScale() const { return pointerAxisScale_; }
  // The scene object that owns the pointer since its press; nullptr when none.
  GameObject* pointerTarget() const { return pointerTarget_.get(); }

  static bool isKnownKey(std::string_view key);

 private:
  enum class Edge : std::uint8_t { Down, Up };
  enum class Call : std::uint8_t { Down, Drag, Up, Click };

  bool apply(const InputDriver::Command& c);  // false: wait for the next phase
  void setKey(const std::string& key, bool down);
  void dispatchPointer(World& world, const std::vector<std::pair<Edge, Vec2>>& edges);
  static void send(GameObject& object, Call call);
  void checkName(std::string_view key) const;

  InputDriver driver_;
  std::vector<std::string> held_;
  std::vector<std::string> down_;
  std::vector<std::string> up_;
  std::vector<std::string> releaseNext_;  // keys press() lets go of in the next phase
  std::vector<std::string> changedNow_;   // keys that went down in this phase
  std::map<std::string, float, std::less<>> axes_;
  Vec2 pointer_{0.0f};
  Vec2 delta_{0.0f};
  bool pointerHeld_ = false;
  bool pointerPressed_ = false;
  bool pointerReleased_ = false;
  bool pointerDownNow_ = false;  // went down in this phase
  std::vector<Touch> touches_;
  Picker picker_;
  Ref<GameObject> pointerTarget_;
  bool uiHolds_ = false;
  bool uiTakesPointer_ = true;
  float pointerAxisScale_ = 1.0f;
  mutable std::vector<std::string> warned_;
};

}  // namespace platform

/*
 * Turns SDL events into calls on the input driver and remembers what is down: key names in held_,
 * and one pointer shared by the left mouse button and a single finger. handle() sorts the events
 * and passes them to keyDown(), keyUp() or pointer(), which drop presses and releases that would
 * not change that state. Positions go through the letterbox, so it must be current before handle()
 * runs, and for touches the window size too.
 */
#include "window/InputBridge.h"

#include "platform/input/InputDriver.h"

#include <SDL.h>

#include <algorithm>

namespace window {

namespace {
enum PointerKind { kDown, kMove, kUp };
}

// Two keys can share a name, and held_ goes by name: with Return and keypad Enter both down, the
// second press changes nothing and the first release lets go. The views point at string literals,
// so they stay valid.
std::string_view keyName(int scancode) {
  static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                  "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                  "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static constexpr std::string_view kFunctions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                    "F7", "F8", "F9", "F10", "F11", "F12"};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kLetters[scancode - SDL_SCANCODE_A];
  // SDL numbers the digit row 1 to 9 and then 0, so SDL_SCANCODE_0 lands on index 9, the last
  // entry.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return kDigits[scancode - SDL_SCANCODE_1];
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return kFunctions[scancode - SDL_SCANCODE_F1];
  switch (scancode) {
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return "Escape";  // the phone's back button
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "Return";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_DELETE: return "Delete";
    case SDL_SCANCODE_LSHIFT: return "LeftShift";
    case SDL_SCANCODE_RSHIFT: return "RightShift";
    case SDL_SCANCODE_LCTRL: return "LeftControl";
    case SDL_SCANCODE_RCTRL: return "RightControl";
    case SDL_SCANCODE_LALT: return "LeftAlt";
    case SDL_SCANCODE_RALT: return "RightAlt";
    case SDL_SCANCODE_UP: return "UpArrow";
    case SDL_SCANCODE_DOWN: return "DownArrow";
    case SDL_SCANCODE_LEFT: return "LeftArrow";
    case SDL_SCANCODE_RIGHT: return "RightArrow";
    default: return {};
  }
}

bool InputBridge::keyDown(std::string_view name, platform::InputDriver& driver) {
  if (std::find(held_.begin(), held_.end(), name) != held_.end()) return false;
  held_.emplace_back(name);
  driver.hold(std::string(name));
  return true;
}

// False for a key that was not passed on, such as one pressed while the panel had the keyboard, so
// the driver gets no release without a hold.
bool InputBridge::keyUp(std::string_view name, platform::InputDriver& driver) {
  const auto it = std::find(held_.begin(), held_.end(), name);
  if (it == held_.end()) return false;
  // The entry is destroyed before the name is used again, so `name` must not be a view into held_.
  held_.erase(it);
  driver.release(std::string(name));
  return true;
}

// `kind` holds a PointerKind, with kUp handled by the default branch. The window point is recorded
// even when the call returns false.
bool InputBridge::pointer(int kind, Vec2 windowPoint, platform::InputDriver& driver, bool taken) {
  pointerWindow_ = windowPoint;
  const Vec2 logical = box_.toLogical(windowPoint);
  switch (kind) {
    case kDown:
      // A press the panel takes leaves pointerDown_ false, so its release is dropped below as
      // well.
      if (pointerDown_ || taken) return false;
      pointerDown_ = true;
      driver.pointerDown(logical);
      return true;
    case kMove:
      // Moves over the panel still count: a drag that started in the game goes on.
      driver.pointerMove(logical);
      return true;
    default:
      if (!pointerDown_) return false;
      pointerDown_ = false;
      driver.pointerUp(logical);
      return true;
  }
}

bool InputBridge::handle(const SDL_Event& event, platform::InputDriver& driver, bool keysTaken,
                         bool pointerTaken) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      if (event.key.repeat != 0 || keysTaken) return false;
      const std::string_view name = keyName(event.key.keysym.scancode);
      return !name.empty() && keyDown(name, driver);
    }
    case SDL_KEYUP: {
      // Released even while the panel has the keyboard, so no key stays stuck down.
      const std::string_view name = keyName(event.key.keysym.scancode);
      return !name.empty() && keyUp(name, driver);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as finger events; SDL's mouse copies of them would press twice.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return false;
      return pointer(event.type == SDL_MOUSEBUTTONDOWN ? kDown : kUp,
                     Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), driver,
                     pointerTaken);
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      return pointer(kMove, Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                     driver, pointerTaken);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const long long finger = static_cast<long long>(event.tfinger.fingerId);
      // Touch positions are fractions of the window: 0.25 across a window 800 wide is 200.
      const Vec2 at(event.tfinger.x * windowSize_.x, event.tfinger.y * windowSize_.y);
      if (event.type == SDL_FINGERDOWN) {
        if (pointerDown_) return false;  // one pointer: a second finger is ignored
        if (!pointer(kDown, at, driver, pointerTaken)) return false;
        // Set only once the press was accepted, so the later moves and release of a refused finger
        // fail the id test below.
        finger_ = finger;
        return true;
      }
      if (finger != finger_) return false;
      if (event.type == SDL_FINGERUP) finger_ = -1;
      return pointer(event.type == SDL_FINGERUP ? kUp : kMove, at, driver, pointerTaken);
    }
    default: return false;
  }
}

// Clears the bridge's own record along with the driver's. Releases that arrive afterwards find
// nothing held and are dropped, and a finger still on the glass has to touch anew to get the
// pointer back.
void InputBridge::releaseAll(platform::InputDriver& driver) {
  for (const auto& name : held_) driver.release(name);
  held_.clear();
  if (pointerDown_) driver.pointerUp();
  pointerDown_ = false;
  finger_ = -1;
}

}  // namespace window

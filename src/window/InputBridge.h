#pragma once
// Window events into the runtime's input: keys by the runtime's names (from the key's
// position on the keyboard, so WASD is WASD on every layout), the primary mouse button
// and single touches as the one pointer, in logical screen pixels. The UI system
// decides what a press hits; nothing here looks at widgets.

#include "window/Letterbox.h"

#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace platform {
class InputDriver;
}

namespace window {

// The runtime's name for an SDL scancode; empty when the runtime has none.
std::string_view keyName(int scancode);

class InputBridge {
 public:
  void setLetterbox(const Letterbox& box) { box_ = box; }
  const Letterbox& letterbox() const { return box_; }
  // The window size touch positions (0..1) are scaled by.
  void setWindowSize(Vec2 size) { windowSize_ = size; }

  // True when the event was game input and went to the driver. `keysTaken` and
  // `pointerTaken` hold what the developer panel is using: a key typed into a panel
  // field or a click on the panel reaches the game no more than a release does.
  bool handle(const SDL_Event& event, platform::InputDriver& driver, bool keysTaken = false,
              bool pointerTaken = false);
  // Lets go of every held key and of the pointer (the window lost focus).
  void releaseAll(platform::InputDriver& driver);

  bool pointerDown() const { return pointerDown_; }
  Vec2 pointerWindowPoint() const { return pointerWindow_; }

 private:
  bool keyDown(std::string_view name, platform::InputDriver& driver);
  bool keyUp(std::string_view name, platform::InputDriver& driver);
  bool pointer(int kind, Vec2 windowPoint, platform::InputDriver& driver, bool taken);

  Letterbox box_;
  Vec2 windowSize_{0.0f};
  std::vector<std::string> held_;
  bool pointerDown_ = false;
  long long finger_ = -1;  // the touch that holds the pointer
  Vec2 pointerWindow_{0.0f};
};

}  // namespace window

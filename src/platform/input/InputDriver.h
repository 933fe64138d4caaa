#pragma once
// Scripted input: what a test, a scenario, the headless player or a desktop window
// feeds in. Commands queue up and are applied in order at the next input phase, so
// onUpdate sees them in that frame as "pressed this frame".
//
// Every press is held for at least one frame: a command that would release, or
// press again, a key (or the pointer) that went down in the same phase waits, with
// everything queued after it, for the next phase.

#include "platform/core/Math.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace platform {

class InputDriver {
 public:
  void press(std::string key);    // down in the next phase, up in the one after
  void hold(std::string key);     // down until released
  void release(std::string key);
  void setAxis(std::string name, float value);  // stays until set again
  void pointerDown(Vec2 screenPoint);
  void pointerMove(Vec2 screenPoint);
  void pointerUp();                  // where the pointer is
  void pointerUp(Vec2 screenPoint);  // moves there, then releases

  std::size_t pending() const { return queue_.size(); }
  void clear() { queue_.clear(); }

  // One queued command, as the calls above make them: what a replay writes down and
  // feeds back in.
  enum class Kind : std::uint8_t { Press, Hold, Release, Axis, Down, Move, Up, MoveUp };
  struct Command {
    Kind kind;
    std::string name;  // the key or axis
    float value = 0.0f;
    Vec2 point{0.0f};
  };
  void queue(Command command);
  // Told of every command queued from now on (one listener; an empty one stops it).
  void setListener(std::function<void(const Command&)> listener) { listener_ = std::move(listener); }

 private:
  friend class InputSystem;
  std::deque<Command> queue_;
  std::function<void(const Command&)> listener_;
};

}  // namespace platform

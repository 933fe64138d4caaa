/*
 * Every call only appends to one queue and changes no input state; InputSystem::input takes
 * commands from the front, so presses, axis values and pointer moves keep the order they were
 * called in.
 */
#include "platform/input/InputDriver.h"

namespace platform {

void InputDriver::press(std::string key) { queue_.push_back({Kind::Press, std::move(key)}); }
void InputDriver::hold(std::string key) { queue_.push_back({Kind::Hold, std::move(key)}); }
void InputDriver::release(std::string key) { queue_.push_back({Kind::Release, std::move(key)}); }

void InputDriver::setAxis(std::string name, float value) {
  queue_.push_back({Kind::Axis, std::move(name), value});
}

void InputDriver::pointerDown(Vec2 screenPoint) {
  queue_.push_back({Kind::Down, {}, 0.0f, screenPoint});
}
void InputDriver::pointerMove(Vec2 screenPoint) {
  queue_.push_back({Kind::Move, {}, 0.0f, screenPoint});
}
void InputDriver::pointerUp() { queue_.push_back({Kind::Up, {}}); }
// One command carries both steps, so the move waits along with the release.
void InputDriver::pointerUp(Vec2 screenPoint) {
  queue_.push_back({Kind::MoveUp, {}, 0.0f, screenPoint});
}

}  // namespace platform

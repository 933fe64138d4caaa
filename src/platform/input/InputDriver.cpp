/*
 * Each scripted input call becomes a Command and goes through queue(), which tells the listener
 * and then appends it to the deque that the input phase applies in order.
 */
#include "platform/input/InputDriver.h"

namespace platform {

void InputDriver::queue(Command command) {
  // The listener must run first: the push below moves the command away.
  if (listener_) listener_(command);
  queue_.push_back(std::move(command));
}

void InputDriver::press(std::string key) { queue({Kind::Press, std::move(key)}); }
void InputDriver::hold(std::string key) { queue({Kind::Hold, std::move(key)}); }
void InputDriver::release(std::string key) { queue({Kind::Release, std::move(key)}); }

void InputDriver::setAxis(std::string name, float value) { queue({Kind::Axis, std::move(name), value}); }

void InputDriver::pointerDown(Vec2 screenPoint) { queue({Kind::Down, {}, 0.0f, screenPoint}); }
void InputDriver::pointerMove(Vec2 screenPoint) { queue({Kind::Move, {}, 0.0f, screenPoint}); }
void InputDriver::pointerUp() { queue({Kind::Up, {}}); }
void InputDriver::pointerUp(Vec2 screenPoint) { queue({Kind::MoveUp, {}, 0.0f, screenPoint}); }

}  // namespace platform

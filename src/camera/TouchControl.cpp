/*
 * Combines pointer events with a per-frame update to turn a model by hand. The events stop the
 * automatic spin, mark a drag and schedule the spin's return; onUpdate does the turning, from the
 * pointer while it drags and from a fading theSpeed otherwise. isDragging links the two: the drag
 * event sets it, and onUpdate clears it once the pointer is up.
 */
#include "camera/TouchControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/services/AutoSpin.h"

namespace game {

namespace math = platform::math;

void TouchControl::reflect(platform::Reflector<TouchControl>& r) {
  r.describe("On a display model with AutoSpin and a collider: a finger drags it round; its spin comes back 4 s after the release.")
      .field("rotationSpeed", &TouchControl::rotationSpeed)
      .field("lerpSpeed", &TouchControl::lerpSpeed)
      .field("theSpeed", &TouchControl::theSpeed)
      .field("avgSpeed", &TouchControl::avgSpeed)
      .field("isDragging", &TouchControl::isDragging)
      .op("EnableScript", &TouchControl::EnableScript);
}

void TouchControl::setSpin(bool on) {
  if (auto* spin = gameObject().getComponent<platform::AutoSpin>())
    spin->setEnabled(on);
  else
    once_.warn(kNoSpin, "TouchControl on \"{}\": no automatic spin to switch", name());
}

void TouchControl::onPointerDown() {
  setSpin(false);
  // Drops the restart still pending from an earlier release, which would otherwise set the model
  // spinning under the finger.
  cancelInvokes();
}

// Set by a drag and not by the press, so a mere tap stops the spin without turning the model.
void TouchControl::onPointerDrag() { isDragging = true; }

void TouchControl::onPointerUp() {
  // Every release of a press that began on the model, over it or not: a drag ending off
  // the model would otherwise leave the spin off for good.
  invoke(kSpinResumeDelay, [this] { EnableScript(); });
}

void TouchControl::EnableScript() { setSpin(true); }

void TouchControl::turn() {
  platform::Camera* camera = platform::Camera::main(world());
  if (!camera) return once_.warn(kNoCamera, "TouchControl on \"{}\": no main camera to turn by", name());
  // The camera's up.y is 1 when upright and -1 when upside down, which flips the turn to keep it
  // matching the finger on screen.
  const float degrees = camera->transform().up().y * theSpeed.x * rotationSpeed;
  transform().rotate(platform::Vec3(0.0f, degrees, 0.0f), true);
}

void TouchControl::onUpdate() {
  const auto& input = world().system<platform::InputSystem>();
  if (input.pointerHeld() && isDragging) {
    const platform::Vec3 drag(-input.axis("Mouse X"), input.axis("Mouse Y"), 1.0f);
    theSpeed = drag;
    avgSpeed = math::lerp(avgSpeed, drag, deltaTime() * kSpeedSmoothing);
    turn();
    return;
  }
  if (isDragging) {  // the finger was just lifted: the model coasts at the drag's speed
    isDragging = false;
    theSpeed = avgSpeed;
  }
  // At lerpSpeed 1 and 0.02 s a frame, 2 percent of the speed is lost each time, so the coasting
  // fades gradually.
  theSpeed = math::lerp(theSpeed, platform::Vec3(0.0f), deltaTime() * lerpSpeed);
  turn();
}

}  // namespace game

/*
 * Copies the world position of the start object onto the object passed in, leaving its rotation as
 * it is.
 */
#include "camera/CustomInputForATV.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

void CustomInputForATV::reflect(platform::Reflector<CustomInputForATV>& r) {
  r.describe("OnReposition (for a button) puts an object back on StartPosition.")
      .field("StartPosition", &CustomInputForATV::StartPosition).op("OnReposition", &CustomInputForATV::OnReposition);
}

void CustomInputForATV::OnReposition(platform::GameObject* _transform) {
  platform::GameObject* start = StartPosition.get();
  // Both objects are needed, so either one missing ends the call before anything moves; if both
  // are missing, the warning names the start position.
  if (!_transform || !start) {
    platform::log::warningf("CustomInputForATV on \"{}\": {}; nothing is moved", name(),
                            !start ? "no start position" : "no object to move");
    return;
  }
  _transform->transform().setPosition(start->transform().position());
}

}  // namespace game

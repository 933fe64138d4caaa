#pragma once

namespace platform {
class Registry;
}

namespace game {
// Registers the cameras and the controls: follow and look-at cameras, the camera switch,
// touch spinning, the horse input switch, hand IK, slope tilt and hinge chains.
void register_camera(platform::Registry& registry);
}  // namespace game

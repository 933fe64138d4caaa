/*
 * Ties a fog material to the camera on the same object: enabling installs it as the full-screen
 * pass, updates push the colour into it, and disabling takes it out again.
 */
#include "effects/environment/FogShader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Materials.h"

namespace game {

void FogShader::reflect(platform::Reflector<FogShader>& r) {
  r.describe("The camera's fog pass: its colour and distances.");
  r.help("The pass material; its shader turns depth and the fog colour into the fogged image")
      .field("_mat", &FogShader::_mat)
      .field("_fogColor", &FogShader::_fogColor);
}

platform::Camera* FogShader::camera() const { return gameObject().getComponent<platform::Camera>(); }

void FogShader::onEnable() {
  platform::Camera* cam = camera();
  if (cam && _mat) {
    cam->fullScreenPass = _mat;
    return;
  }
  // Enabling can happen many times, so the flag keeps the log to one message.
  if (warned_) return;
  warned_ = true;
  platform::log::warningf("FogShader on '{}': {}; no fog pass", gameObject().path(),
                          !cam ? "no camera on the object" : "no pass material");
}

void FogShader::onStart() {
  if (platform::Camera* cam = camera()) cam->depthTextureMode = platform::DepthTextureMode::Depth;
}

void FogShader::onUpdate() {
  // Sent again on each update, so a colour changed during play shows.
  if (_mat) platform::materials::setColor(*_mat, "_FogColor", _fogColor);
}

void FogShader::onDisable() {
  platform::Camera* cam = camera();
  // Clears the pass only while it is still this material; one installed by something else stays.
  if (cam && _mat && cam->fullScreenPass == _mat) cam->fullScreenPass.reset();
}

}  // namespace game

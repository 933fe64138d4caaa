#pragma once
// The world's render state: global settings and the cameras that render each frame.
// Headless, "rendering" is the frame's end: every enabled camera on an active object
// counts an image and runs its post-render hook, where a window would draw.
//
// Observers hear what changes the look: a renderer's material changed through the
// renderer's setters, a light's intensity, a particle system played, and each global
// setting that differs at a frame's end from what it was at the last one.

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

namespace platform {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
struct Material;

class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  // `property` is a shader name ("_Color", "_EmissionColor") or materials::kMainTexture,
  // materials::kMainTextureOffset; the material holds the new value.
  virtual void materialChanged(const Renderer& /*renderer*/, int /*slot*/, const Material& /*material*/,
                               std::string_view /*property*/) {}
  virtual void lightChanged(const Light& /*light*/) {}
  virtual void particlePlayed(const ParticleSystem& /*system*/) {}
  // `setting` is the RenderSettings member's name ("fog", "fogColor", "skybox", ...).
  virtual void settingsChanged(const RenderSettings& /*settings*/, std::string_view /*setting*/) {}
};

class RenderSystem final : public System {
 public:
  // Built on first use: the first camera enabled makes it, with the default settings.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }

  // For Camera.
  void attach(Camera& camera);
  void detach(Camera& camera);

  void addObserver(RenderObserver* observer);
  void removeObserver(RenderObserver* observer);
  template <class F>
  void notify(F f) {
    if (observers_.empty()) return;
    const std::vector<RenderObserver*> snapshot = observers_;  // observers may leave inside a hook
    for (RenderObserver* o : snapshot)
      if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) f(*o);
  }

  void endFrame(World& world) override;
  // Settings belong to the scene: back to the defaults before the next one is built.
  void sceneUnloading(World& world, Scene& scene) override;

 private:
  void reportSettings();

  RenderSettings settings_;
  RenderSettings reported_;  // as the observers last heard of them
  std::vector<Ref<Camera>> cameras_;
  std::vector<RenderObserver*> observers_;
  bool rendering_ = false;
};

}  // namespace platform

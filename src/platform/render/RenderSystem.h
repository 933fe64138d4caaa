#pragma once
// The world's render state: global settings and the cameras that render each frame.
// Headless, "rendering" is the frame's end: every enabled camera on an active object
// counts an image and runs its post-render hook, where a window would draw.

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

namespace platform {

class Camera;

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

  void endFrame(World& world) override;
  // Settings belong to the scene: back to the defaults before the next one is built.
  void sceneUnloading(World& world, Scene& scene) override;

 private:
  RenderSettings settings_;
  std::vector<Ref<Camera>> cameras_;
  bool rendering_ = false;
};

}  // namespace platform

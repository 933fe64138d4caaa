#pragma once
// The world's global look: fog, sky and ambient light. These belong to a scene: they are
// back at the defaults when a scene unloads, and the next scene's content and start-up
// components set what they need (see RenderSystem).

#include <memory>

#include "platform/content/Assets.h"
#include "platform/content/Enum.h"
#include "platform/core/Math.h"

namespace platform {

HG_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  std::shared_ptr<Material> skybox;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
};

}  // namespace platform

#pragma once
// Turns its object toward a target within limits: the pitch of the look stays within
// [xMin, xMax] and its heading within [yMin, yMax] (degrees).

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace game {

class CustomLookAt : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> target;
  float speed = 5.0f;
  float xMin = 0.0f;
  float xMax = 0.0f;
  float yMin = 0.0f;
  float yMax = 0.0f;

  void onUpdate() override;

  // The look rotation `look` with its pitch and heading clamped; nothing when the look
  // has (nearly) no w, as toward a target straight behind, where the clamp divides by it.
  std::optional<platform::Quat> clamped(const platform::Quat& look) const;

  static void reflect(platform::Reflector<CustomLookAt>& r);
};

}  // namespace game

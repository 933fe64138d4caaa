#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

// The scene's effect templates; DroppedFx puts a copy of the dropped effect at a place.
class EffectsContainer : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> DropedEffect;
  platform::Ref<platform::GameObject> ConfettiEffect;
  static inline platform::Ref<EffectsContainer> instance;  // the latest one started

  void onStart() override;
  void DroppedFx(const platform::Vec3& pos, const platform::Quat& rot);
  static void reflect(platform::Reflector<EffectsContainer>& r);
};

}  // namespace game

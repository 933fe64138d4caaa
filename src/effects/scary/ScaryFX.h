#pragma once

#include "effects/scary/FX_Class.h"

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

// A fright zone. A ghost (tag "Ghoost") passing through plays one of the effects at
// random, with a vibration, at most once every 5 s; anything tagged "ScarySFX" passing
// through plays its own sound every time.
class ScaryFX : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> FxContainer;
  std::vector<FX_Class> fx_class;
  int RandomNum = 0;
  bool Isplaying = false;

  void onEnable() override;
  void onTriggerEnter(platform::Collider& other) override;
  static void reflect(platform::Reflector<ScaryFX>& r);

 private:
  void playEffect();
  double now() const;
  platform::Sequence lockout();
  // The lockout ends at a time, so one cut short by deactivation still ends.
  double lockedUntil_ = -1.0;
};

}  // namespace game

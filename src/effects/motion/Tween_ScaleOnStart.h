#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

// When the player passes through its trigger: Punk shows for 3 s, and passes in the 10 s
// after that are ignored. Switched off meanwhile, Punk hides and the next pass plays again.
class Tween_ScaleOnStart : public platform::Behaviour {
 public:
  bool IsPlaying = false;
  platform::Ref<platform::GameObject> Punk;

  void onTriggerEnter(platform::Collider& other) override;
  void onDisable() override;
  static void reflect(platform::Reflector<Tween_ScaleOnStart>& r);

 private:
  platform::Sequence show();
  platform::SequenceId running_;
};

}  // namespace game

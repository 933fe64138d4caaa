#pragma once

#include "platform/content/Event.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <string>

namespace game {

// On a trigger zone: runs the calls bound in onEnter when a collider tagged Tag enters,
// and shows ShowOnEnter. With Once it reacts to the first entry only, so a knocked pole
// or a wrong gate costs one penalty however long the horse stays in it.
class TriggerEvent : public platform::Behaviour {
 public:
  std::string Tag = "Player";
  bool Once = true;
  bool Fired = false;
  platform::Ref<platform::GameObject> ShowOnEnter;
  platform::Event onEnter;

  void onTriggerEnter(platform::Collider& other) override;
  static void reflect(platform::Reflector<TriggerEvent>& r);
};

}  // namespace game

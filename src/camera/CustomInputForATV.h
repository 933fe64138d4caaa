#pragma once
// Puts a vehicle or a mount back at its start position (a "reset" button).

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace game {

class CustomInputForATV : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> StartPosition;

  void OnReposition(platform::GameObject* _transform);

  static void reflect(platform::Reflector<CustomInputForATV>& r);
};

}  // namespace game

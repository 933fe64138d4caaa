#pragma once
// Switches the horse controller's input on or off when the scene starts.

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {
class AnimalInput;
}

namespace game {

HG_ENUM(InputStatus, Enable, Disabe)

class AutoAnimalInput : public platform::Behaviour {
 public:
  InputStatus AnimalInputStatus = InputStatus::Enable;
  InputStatus PlayerInputStatus = InputStatus::Enable;
  platform::Ref<platform::AnimalInput> Animalinput;
  std::vector<platform::Ref<platform::AnimalInput>> Playerinput;

  void onStart() override;

  static void reflect(platform::Reflector<AutoAnimalInput>& r);
};

}  // namespace game

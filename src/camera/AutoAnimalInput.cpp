/*
 * Applies one configured status to the linked horse input, once, at scene start; without an input
 * it logs a warning and changes nothing.
 */
#include "camera/AutoAnimalInput.h"

#include "platform/core/Log.h"
#include "platform/services/HorseRiderInput.h"

namespace game {

void AutoAnimalInput::reflect(platform::Reflector<AutoAnimalInput>& r) {
  r.describe("Switches the horse's AnimalInput on or off when the scene starts.")
      .field("AnimalInputStatus", &AutoAnimalInput::AnimalInputStatus)
      .field("PlayerInputStatus", &AutoAnimalInput::PlayerInputStatus)
      .field("Animalinput", &AutoAnimalInput::Animalinput)
      .field("Playerinput", &AutoAnimalInput::Playerinput);
}

void AutoAnimalInput::onStart() {
  platform::AnimalInput* input = Animalinput.get();
  if (!input) {
    platform::log::warningf("AutoAnimalInput on \"{}\": no horse input to switch", name());
    return;
  }
  // Enabled only on an exact match with Enable, so a different value switches the input off.
  input->setEnabled(AnimalInputStatus == InputStatus::Enable);
}

}  // namespace game

/*
 * Pairs three component types with the names they are registered under; the strings are separate
 * literals, so renaming a class doesn't change its registered name.
 */
#include "platform/services/HorseRiderRegister.h"

#include "platform/content/Registry.h"
#include "platform/services/AutoSpin.h"
#include "platform/services/HorseRiderController.h"
#include "platform/services/HorseRiderInput.h"

namespace platform {

void register_rider(Registry& registry) {
  registry.add<AnimalController>("AnimalController");
  registry.add<AnimalInput>("AnimalInput");
  registry.add<AutoSpin>("AutoSpin");
}

}  // namespace platform

/*
 * Describes the one field that touch-operated widgets share to the registry.
 */
#include "platform/ui/Selectable.h"

#include "platform/content/Registry.h"

namespace platform {

void Selectable::reflect(Reflector<Selectable>& r) {
  r.field("interactable", &Selectable::interactable);
}

}  // namespace platform

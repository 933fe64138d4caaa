#include "play/TimeHandler.h"

#include "platform/content/Registry.h"

namespace game {

void TimeHandler::reflect(platform::Reflector<TimeHandler>& r) {
  r.describe("Holds a class-wide instance for other code; it has no behaviour.");
}

}  // namespace game

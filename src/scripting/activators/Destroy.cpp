#include "scripting/activators/Destroy.h"

#include "platform/content/Registry.h"
#include "platform/core/World.h"

namespace game {

void Destroy::reflect(platform::Reflector<Destroy>& r) {
  r.describe("Destroys its object two seconds of game time after it starts.");
}

void Destroy::onStart() {
  invoke(2.0f, [this] { world().destroy(&gameObject()); });
}

}  // namespace game

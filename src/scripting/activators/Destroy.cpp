#include "scripting/activators/Destroy.h"

#include "platform/core/World.h"

namespace game {

void Destroy::onStart() {
  invoke(2.0f, [this] { world().destroy(&gameObject()); });
}

}  // namespace game

/*
 * Applies switchAfterDelay to skinned mesh renderers instead of game objects, so the targets are
 * the renderers themselves and not the objects that carry them.
 */
#include "scripting/activators/AutoSkinnedMesh.h"

#include "scripting/activators/DelayedSwitch.h"

#include "platform/render/Renderers.h"

namespace game {

void AutoSkinnedMesh::reflect(platform::Reflector<AutoSkinnedMesh>& r) {
  r.describe("Enables or disables its skinned meshes Delay seconds after each activation.");
  r.field("activeStatus", &AutoSkinnedMesh::activeStatus)
      .field("TargetObj", &AutoSkinnedMesh::TargetObj)
      .field("Delay", &AutoSkinnedMesh::Delay);
}
void AutoSkinnedMesh::onEnable() { startSequence(switchAfterDelay(Delay, activeStatus, TargetObj)); }

}  // namespace game

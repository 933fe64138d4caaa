#include "scripting/activators/AutoSkinnedMesh.h"

#include "platform/render/Renderers.h"

namespace game {

void AutoSkinnedMesh::reflect(platform::Reflector<AutoSkinnedMesh>& r) {
  r.field("activeStatus", &AutoSkinnedMesh::activeStatus)
      .field("TargetObj", &AutoSkinnedMesh::TargetObj)
      .field("Delay", &AutoSkinnedMesh::Delay);
}
void AutoSkinnedMesh::onEnable() { startSequence(act()); }
platform::Sequence AutoSkinnedMesh::act() {
  co_await platform::wait(Delay);
  if (activeStatus != Status::Active && activeStatus != Status::DeActive) co_return;
  for (const auto& r : TargetObj)
    if (platform::SkinnedMeshRenderer* m = r.get()) m->setEnabled(activeStatus == Status::Active);
}

}  // namespace game
